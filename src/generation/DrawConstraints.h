#pragma once

#include <string>
#include <vector>

class CContactBase;
struct ContactDescription;

// What a user may ask of a draw beyond the curves and chances: one sex, a
// range of special-ability levels, and words the description must hold.
struct DrawConstraints
{
    char cSex = '\0'; // 'm' or 'k': descriptions usable for that sex, and that sex; '\0': either
    int nLevelFrom = 1; // special ability only in nLevelFrom..nLevelTo, as the curve gives it
    int nLevelTo = 10;
    std::string strMatch; // Windows-1250; the male or female text holds it, letter case ignored

    bool IsNone() const { return cSex == '\0' && nLevelFrom <= 1 && nLevelTo >= 10 && strMatch.empty(); }
    bool operator==(const DrawConstraints&) const = default;

    // Whether a description passes the sex and text constraints (its levels
    // are the draw's business).
    bool Admits(const ContactDescription& description) const;

    // The descriptions of base it admits whose level range meets
    // nLevelFrom..nLevelTo, whatever curve then draws from them.
    int CountAdmitted(const CContactBase& base) const;
};

// Which descriptions of a base a draw may take: those the constraints admit
// and no list of used ones (a campaign's, a report's) holds. Made for one
// base and dropped with it.
class CDrawFilter final
{
public:
    CDrawFilter(const CContactBase& base, const DrawConstraints& constraints, const std::vector<int>& excluded);

    bool Allows(int nDescription) const { return m_bAllowed[static_cast<std::size_t>(nDescription)]; }
    const DrawConstraints& Constraints() const { return m_Constraints; }
    // The descriptions it allows, whatever their levels.
    int Count() const { return m_nAllowed; }

private:
    DrawConstraints m_Constraints;
    std::vector<bool> m_bAllowed;
    int m_nAllowed = 0;
};
