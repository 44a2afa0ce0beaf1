#include "base/HeaderTags.h"

#include "platform/AsciiCase.h"
#include "platform/Scan.h"

#include <algorithm>
#include <string>

HeaderTags HeaderTags::Read(std::string_view headerLine)
{
    // Lower-cased into a buffer on the stack; only a long line needs the heap.
    char szShort[128];
    std::string strLong;
    std::string_view text;
    if (headerLine.size() <= sizeof szShort) {
        for (std::size_t i = 0; i < headerLine.size(); ++i)
            szShort[i] = ToLowerAscii(headerLine[i]);
        text = std::string_view(szShort, headerLine.size());
    } else {
        strLong = ToLowerAscii(headerLine);
        text = strLong;
    }
    HeaderTags tags;

    // The first occurrence of each tag, in one pass over the line.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto firstAt = [&](std::size_t& nAt, std::string_view tag) {
            if (nAt == std::string_view::npos && text.substr(i, tag.size()) == tag)
                nAt = i;
        };
        if (text[i] == 'p') {
            firstAt(tags.nLevelTagAt, s_szLevelTag);
            firstAt(tags.nSexTagAt, s_szSexTag);
        } else if (text[i] == 's') {
            firstAt(tags.nChanceTagAt, s_szChanceTag);
        }
    }
    static_assert(s_szLevelTag.front() == 'p' && s_szSexTag.front() == 'p' && s_szChanceTag.front() == 's');

    if (tags.nLevelTagAt != std::string_view::npos) {
        // "poziom:%d-%d": the dash must follow the first number directly.
        const std::string_view rest = text.substr(tags.nLevelTagAt + s_szLevelTag.size());
        const std::size_t nUsed = Scan::Int(rest, tags.nLevelFrom);
        tags.bLevelFromRead = nUsed > 0;
        if (tags.bLevelFromRead && nUsed < rest.size() && rest[nUsed] == '-') {
            tags.bLevelDash = true;
            tags.bLevelToRead = Scan::Int(rest.substr(nUsed + 1), tags.nLevelTo) > 0;
        } else if (tags.bLevelFromRead) {
            std::size_t nAfter = nUsed;
            while (nAfter < rest.size() && Scan::IsSpace(rest[nAfter]))
                ++nAfter;
            tags.bSpaceBeforeDash = nAfter > nUsed && nAfter < rest.size() && rest[nAfter] == '-';
        }
    }

    if (tags.nSexTagAt != std::string_view::npos) {
        // "plec:%c": the very next character, blank or not.
        const std::size_t nAt = tags.nSexTagAt + s_szSexTag.size();
        tags.bSexRead = nAt < text.size();
        if (tags.bSexRead)
            tags.cSex = text[nAt];
    }

    if (tags.nChanceTagAt != std::string_view::npos) {
        const std::size_t nRestAt = tags.nChanceTagAt + s_szChanceTag.size();
        const std::string_view rest = text.substr(nRestAt);
        tags.bChanceRead = Scan::IntAuto(rest, tags.nChance) > 0;
        if (tags.bChanceRead) {
            std::size_t nDigits = 0;
            while (nDigits < rest.size() && Scan::IsSpace(rest[nDigits]))
                ++nDigits;
            if (nDigits < rest.size() && (rest[nDigits] == '+' || rest[nDigits] == '-'))
                ++nDigits;
            // Only a 0 followed by another digit makes the number octal.
            if (nDigits + 1 < rest.size() && rest[nDigits] == '0' && rest[nDigits + 1] >= '0'
                && rest[nDigits + 1] <= '9') {
                std::size_t nEnd = nDigits;
                while (nEnd < rest.size() && rest[nEnd] >= '0' && rest[nEnd] <= '9')
                    ++nEnd;
                tags.nChanceDigitsAt = nRestAt + nDigits;
                tags.nChanceDigits = nEnd - nDigits;
            }
        }
    }
    return tags;
}

HeaderTags::LevelRange HeaderTags::EffectiveLevels() const
{
    if (IsLevelRangeReversed())
        return { nLevelFrom, nLevelTo };
    return { std::clamp(nLevelFrom, 1, 10), std::clamp(nLevelTo, 1, 10) };
}
