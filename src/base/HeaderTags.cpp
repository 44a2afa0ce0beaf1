#include "base/HeaderTags.h"

#include "platform/AsciiCase.h"
#include "platform/Scan.h"

#include <string>

HeaderTags HeaderTags::Read(std::string_view headerLine)
{
    const std::string line = ToLowerAscii(headerLine);
    const std::string_view text(line);

    HeaderTags tags;
    constexpr std::string_view kLevel = "poziom:";
    constexpr std::string_view kSex = "plec:";
    constexpr std::string_view kChance = "szansa:";

    tags.nLevelTagAt = text.find(kLevel);
    if (tags.nLevelTagAt != std::string_view::npos) {
        // "poziom:%d-%d": the dash must follow the first number directly.
        std::string_view rest = text.substr(tags.nLevelTagAt + kLevel.size());
        const std::size_t nUsed = Scan::Int(rest, tags.nLevelFrom);
        if (nUsed > 0 && nUsed < rest.size() && rest[nUsed] == '-')
            Scan::Int(rest.substr(nUsed + 1), tags.nLevelTo);
    }

    tags.nSexTagAt = text.find(kSex);
    if (tags.nSexTagAt != std::string_view::npos) {
        // "plec:%c": the very next character, blank or not.
        const std::size_t nAt = tags.nSexTagAt + kSex.size();
        if (nAt < text.size())
            tags.cSex = text[nAt];
    }

    tags.nChanceTagAt = text.find(kChance);
    if (tags.nChanceTagAt != std::string_view::npos)
        Scan::IntAuto(text.substr(tags.nChanceTagAt + kChance.size()), tags.nChance);

    return tags;
}
