#pragma once

#include "base/DataFile.h"

#include <string_view>

// The records of Opis.frd: a header line ("@" and tags), then the text, then
// optionally the female text. Blank lines and comments do not separate them.
class CDescriptionReader final
{
public:
    // What a reading meets, in file order. A handler derives from this and
    // hides the events it wants.
    struct Events
    {
        // A header that a text follows: the record is complete.
        void OnRecord(std::string_view /*header*/, int /*nHeaderLine*/, std::string_view /*text*/, int /*nLine*/) { }
        // The second text line after a header.
        void OnFemaleText(std::string_view /*text*/, int /*nLine*/) { }
        // A header followed by another header or by the end of the file.
        void OnDroppedHeader(std::string_view /*header*/, int /*nHeaderLine*/) { }
        // A text line that belongs to no record: before the first header, or
        // the third and later text lines of a record.
        void OnIgnoredText(std::string_view /*text*/, int /*nLine*/, bool /*bBeforeFirstHeader*/) { }
    };

    template <class Handler> static void Read(const CDataFile::Content& content, Handler& handler)
    {
        enum class State
        {
            Outside,
            AfterHeader,
            AfterText
        };
        State state = State::Outside;
        bool bSeenHeader = false;
        std::string_view header;
        int nHeaderLine = 0;
        CDataFile::ForEachContentLine(content, [&](std::string_view line, int nLine) {
            if (line.front() == '@') {
                if (state == State::AfterHeader)
                    handler.OnDroppedHeader(header, nHeaderLine);
                header = line;
                nHeaderLine = nLine;
                bSeenHeader = true;
                state = State::AfterHeader;
            } else if (state == State::AfterHeader) {
                handler.OnRecord(header, nHeaderLine, line, nLine);
                state = State::AfterText;
            } else if (state == State::AfterText) {
                handler.OnFemaleText(line, nLine);
                state = State::Outside;
            } else {
                handler.OnIgnoredText(line, nLine, !bSeenHeader);
            }
        });
        if (state == State::AfterHeader)
            handler.OnDroppedHeader(header, nHeaderLine);
    }
};
