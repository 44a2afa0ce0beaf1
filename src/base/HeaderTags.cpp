/*
 * Reads a header line's tags the way scanf would. The line is lower-cased once, FindTags records
 * the first offset of each tag, and each found tag's value is read from just after it into
 * HeaderTags, leaving the defaults where nothing can be read. EffectiveLevels then turns the
 * levels as written into the range the loader stores.
 */
#include "base/HeaderTags.h"

#include "platform/AsciiCase.h"
#include "platform/Scan.h"

#include <algorithm>
#include <string>

namespace
{
// The header line lower-cased, on the stack; only a long line needs the heap.
class CLowerCaseLine final
{
public:
    explicit CLowerCaseLine(std::string_view line)
    {
        if (line.size() <= sizeof m_szShort) {
            for (std::size_t i = 0; i < line.size(); ++i)
                m_szShort[i] = ToLowerAscii(line[i]);
            m_svText = std::string_view(m_szShort, line.size());
        } else {
            m_strLong = ToLowerAscii(line);
            m_svText = m_strLong;
        }
    }
    // Copying is deleted because m_svText may point into this object's own buffer; a copy's view
    // would still point at the original.
    CLowerCaseLine(const CLowerCaseLine&) = delete;
    CLowerCaseLine& operator=(const CLowerCaseLine&) = delete;

    std::string_view Text() const { return m_svText; }

private:
    char m_szShort[128];
    std::string m_strLong;
    std::string_view m_svText;
};

// The first occurrence of each tag, in one pass over the line.
void FindTags(std::string_view text, HeaderTags& tags)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto firstAt = [&](std::size_t& nAt, std::string_view tag) {
            // Checking for npos first keeps the first occurrence; near the end of the line substr
            // is shorter than the tag and cannot match.
            if (nAt == std::string_view::npos && text.substr(i, tag.size()) == tag)
                nAt = i;
        };
        if (text[i] == 'p') {
            firstAt(tags.nLevelTagAt, HeaderTags::s_szLevelTag);
            firstAt(tags.nSexTagAt, HeaderTags::s_szSexTag);
        } else if (text[i] == 's') {
            firstAt(tags.nChanceTagAt, HeaderTags::s_szChanceTag);
        }
    }
    // Ties the dispatch on 'p' and 's' to the tag spellings, so a tag renamed to start with
    // another letter fails to compile instead of never being found.
    static_assert(HeaderTags::s_szLevelTag.front() == 'p' && HeaderTags::s_szSexTag.front() == 'p'
        && HeaderTags::s_szChanceTag.front() == 's');
}

// "poziom:%d-%d": the dash must follow the first number directly.
void ReadLevels(std::string_view text, HeaderTags& tags)
{
    const std::string_view rest = text.substr(tags.nLevelTagAt + HeaderTags::s_szLevelTag.size());
    const std::size_t nUsed = Scan::Int(rest, tags.nLevelFrom);
    tags.bLevelFromRead = nUsed > 0;
    // "poziom:3-6" reads 3, then the dash at rest[1], then 6. "poziom:3 -6" reads only 3 and sets
    // bSpaceBeforeDash, so the upper level stays 10.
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

// "plec:%c": the very next character, blank or not.
void ReadSex(std::string_view text, HeaderTags& tags)
{
    const std::size_t nAt = tags.nSexTagAt + HeaderTags::s_szSexTag.size();
    // A "plec:" that ends the line reads nothing and cSex stays 'n'; a blank right after it is
    // taken as the code.
    tags.bSexRead = nAt < text.size();
    if (tags.bSexRead)
        tags.cSex = text[nAt];
}

// "szansa:%i": decimal, octal after a leading 0, hexadecimal after 0x.
void ReadChance(std::string_view text, HeaderTags& tags)
{
    const std::size_t nRestAt = tags.nChanceTagAt + HeaderTags::s_szChanceTag.size();
    const std::string_view rest = text.substr(nRestAt);
    tags.bChanceRead = Scan::IntAuto(rest, tags.nChance) > 0;
    if (!tags.bChanceRead)
        return;
    std::size_t nDigits = 0;
    while (nDigits < rest.size() && Scan::IsSpace(rest[nDigits]))
        ++nDigits;
    if (nDigits < rest.size() && (rest[nDigits] == '+' || rest[nDigits] == '-'))
        ++nDigits;
    // Only a 0 followed by another digit makes the number octal.
    if (nDigits + 1 < rest.size() && rest[nDigits] == '0' && rest[nDigits + 1] >= '0' && rest[nDigits + 1] <= '9') {
        std::size_t nEnd = nDigits;
        while (nEnd < rest.size() && rest[nEnd] >= '0' && rest[nEnd] <= '9')
            ++nEnd;
        tags.nChanceDigitsAt = nRestAt + nDigits;
        tags.nChanceDigits = nEnd - nDigits;
    }
}
} // namespace

HeaderTags HeaderTags::Read(std::string_view headerLine)
{
    // Lower-casing keeps each byte in place, so the offsets found in text also hold for the
    // original header line.
    const CLowerCaseLine lower(headerLine);
    const std::string_view text = lower.Text();
    HeaderTags tags;
    FindTags(text, tags);
    if (tags.nLevelTagAt != std::string_view::npos)
        ReadLevels(text, tags);
    if (tags.nSexTagAt != std::string_view::npos)
        ReadSex(text, tags);
    if (tags.nChanceTagAt != std::string_view::npos)
        ReadChance(text, tags);
    return tags;
}

HeaderTags::LevelRange HeaderTags::EffectiveLevels() const
{
    // A reversed range is returned unclamped, so that it still fits no level.
    if (IsLevelRangeReversed())
        return { nLevelFrom, nLevelTo };
    return { std::clamp(nLevelFrom, 1, 10), std::clamp(nLevelTo, 1, 10) };
}
