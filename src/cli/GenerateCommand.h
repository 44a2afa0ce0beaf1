#pragma once

#include "cli/CliArguments.h"
#include "generation/DrawConstraints.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// merovil-cli generate: one report, exactly as the window shows it, or the
// same contacts as Markdown, JSON, CSV, a Foundry VTT journal entry, cards to
// print (HTML) or a folder of Obsidian notes. When fewer contacts can be made
// than asked, a note on err says so; that is no failure.
class CGenerateCommand final
{
public:
    enum class Format
    {
        Text,
        Markdown,
        Json,
        Csv,
        Foundry,
        Html,
        Obsidian
    };

    std::string m_strData; // empty: the contact base the search finds
    int m_nCount = 1;
    std::optional<std::uint32_t> m_nSeed;
    bool m_bUseChances = true;
    CurveValues m_Special;
    CurveValues m_Reliability;
    bool m_bCp1250 = false;
    Format m_format = Format::Text;
    std::string m_strOutput; // a file (see COutputFile); empty: out. Obsidian: the folder
    DrawConstraints m_Constraints;
    std::vector<int> m_Reroll; // numbers of contacts to draw again
    std::string m_strCampaign; // a campaign file; empty: none
    std::string m_strTitle; // UTF-8; empty: each format's own
    bool m_bPlayer = false; // html and foundry: leave out the reliability
    bool m_bForce = false; // obsidian: replace notes that exist

    int Run(std::ostream& out, std::ostream& err) const;
};
