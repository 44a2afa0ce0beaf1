/*
 * Decides which descriptions a draw may take. Admits checks the sex and a case-insensitive
 * Windows-1250 substring against the male and female texts, and CountAdmitted adds the level range
 * to that. CDrawFilter runs Admits once for every description of a base, clears the entries in the
 * excluded list, and counts the rest.
 */
#include "generation/DrawConstraints.h"

#include "base/ContactBase.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <string_view>

namespace
{
bool ContainsIgnoringCase(std::string_view text, std::string_view lowerNeedle)
{
    if (lowerNeedle.empty())
        return true;
    // Only the text side is lowered here, since the needle comes in lowered already; each
    // comparison therefore lowers just one character.
    const auto equal = [](char a, char b) { return CodePage::Cp1250Lower(a) == b; };
    return std::search(text.begin(), text.end(), lowerNeedle.begin(), lowerNeedle.end(), equal) != text.end();
}
} // namespace

bool DrawConstraints::Admits(const ContactDescription& description) const
{
    // A description whose sex is 'n' passes any sex constraint, and with cSex '\0' no sex is
    // checked at all.
    if (cSex != '\0' && description.cSex != cSex && description.cSex != 'n')
        return false;
    if (strMatch.empty())
        return true;
    std::string strLower = strMatch;
    for (char& c : strLower)
        c = CodePage::Cp1250Lower(c);
    const std::string_view text(description.pszText, static_cast<std::size_t>(description.nTextLength));
    if (ContainsIgnoringCase(text, strLower))
        return true;
    return description.pszFemaleText != nullptr
        && ContainsIgnoringCase(
            std::string_view(description.pszFemaleText, static_cast<std::size_t>(description.nFemaleTextLength)),
            strLower);
}

int DrawConstraints::CountAdmitted(const CContactBase& base) const
{
    int nAdmitted = 0;
    for (int j = 0; j < base.GetDescriptionCount(); ++j) {
        const ContactDescription description = base.GetDescription(j);
        // A description whose lower level exceeds its upper is never counted; otherwise its range
        // must overlap nLevelFrom..nLevelTo, e.g. 3..5 meets 5..10 but not 6..10.
        if (description.nLevelFrom <= description.nLevelTo && description.nLevelFrom <= nLevelTo
            && description.nLevelTo >= nLevelFrom && Admits(description))
            ++nAdmitted;
    }
    return nAdmitted;
}

CDrawFilter::CDrawFilter(const CContactBase& base, const DrawConstraints& constraints, const std::vector<int>& excluded)
    : m_Constraints(constraints)
    , m_bAllowed(static_cast<std::size_t>(base.GetDescriptionCount()))
{
    for (int j = 0; j < base.GetDescriptionCount(); ++j)
        m_bAllowed[static_cast<std::size_t>(j)] = constraints.Admits(base.GetDescription(j));
    // Indices outside the base are skipped, and a duplicate only clears the same flag again.
    for (const int j : excluded)
        if (j >= 0 && j < base.GetDescriptionCount())
            m_bAllowed[static_cast<std::size_t>(j)] = false;
    m_nAllowed = static_cast<int>(std::count(m_bAllowed.begin(), m_bAllowed.end(), true));
}
