#pragma once

#include "support/TempDataDir.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// The shipped base (Dane/), read once: its names as they are, and its
// description records, each a header and one or two text lines.
struct ShippedBase
{
    std::string surnames;
    std::string firstNames;
    std::vector<std::string> records; // header, text and female text, with their CR LF

    static const ShippedBase& Get()
    {
        static const ShippedBase s_base = Read();
        return s_base;
    }

private:
    static std::string ReadFile(const char* pszName)
    {
        std::ifstream file(std::string(MEROVIL_SHIPPED_DATA) + "/" + pszName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // The records of Opis.frd by its rules for the shipped file, which has no
    // odd lines: a header, a text and an optional female text; comments and
    // blank lines between them.
    static ShippedBase Read()
    {
        ShippedBase base;
        base.surnames = ReadFile("Nazw.frd");
        base.firstNames = ReadFile("Imiona.frd");
        const std::string descriptions = ReadFile("Opis.frd");
        int nTexts = 0;
        for (std::size_t nAt = 0; nAt < descriptions.size();) {
            std::size_t nEnd = descriptions.find('\n', nAt);
            nEnd = nEnd == std::string::npos ? descriptions.size() : nEnd + 1;
            std::string_view line(descriptions.data() + nAt, nEnd - nAt);
            nAt = nEnd;
            const std::size_t nStart = line.find_first_not_of(" \t\r\n");
            if (nStart == std::string_view::npos || line[nStart] == '#')
                continue;
            if (line[nStart] == '@') {
                base.records.emplace_back(line);
                nTexts = 0;
            } else if (!base.records.empty() && nTexts < 2) {
                base.records.back() += line;
                ++nTexts;
            }
        }
        return base;
    }
};

// A contact base of nDescriptions records for benchmarks: the shipped
// records over and over, so that the texts' lengths, their share of Polish
// letters and the level ranges, chances and sexes are those users have, with
// the shipped names.
inline void WriteBenchBase(const CTempDataDir& dir, int nDescriptions)
{
    const ShippedBase& shipped = ShippedBase::Get();
    std::string descriptions = "# generated for benchmarks\r\n";
    descriptions.reserve(static_cast<std::size_t>(nDescriptions) * 170);
    for (int i = 0; i < nDescriptions && !shipped.records.empty(); ++i)
        descriptions += shipped.records[static_cast<std::size_t>(i) % shipped.records.size()];
    dir.WriteBase(shipped.surnames, shipped.firstNames, descriptions);
}
