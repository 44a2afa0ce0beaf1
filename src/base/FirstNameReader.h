#pragma once

#include "base/DataFile.h"
#include "platform/AsciiCase.h"

#include <string_view>

enum class NameSection
{
    None,
    Male,
    Female
};

// The sections of Imiona.frd: "{meskie}" and "{zenskie}" (in any letter case,
// alone on their line) open the male and female sections; any other line that
// starts with "{" is ignored and leaves the section as it was.
class CFirstNameReader final
{
public:
    // onName(section, name, nLine) for every name line, NameSection::None
    // before the first marker; onUnknownSection(section, line, nLine) for a
    // section line that is no marker.
    template <class OnName, class OnUnknownSection>
    static void Read(const CDataFile::Content& content, OnName&& onName, OnUnknownSection&& onUnknownSection)
    {
        NameSection section = NameSection::None;
        CDataFile::ForEachContentLine(content, [&](std::string_view line, int nLine) {
            if (line.front() != '{') {
                onName(section, line, nLine);
                return;
            }
            const std::string marker = ToLowerAscii(line);
            if (marker == "{meskie}")
                section = NameSection::Male;
            else if (marker == "{zenskie}")
                section = NameSection::Female;
            else
                onUnknownSection(section, line, nLine);
        });
    }
};
