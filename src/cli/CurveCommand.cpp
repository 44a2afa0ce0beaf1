/*
 * Prints, for each level from 1 to 10, how many samples the curve puts there, their share as a
 * percent and a bar of '#' characters.
 */
#include "cli/CurveCommand.h"

#include "generation/LevelCurve.h"
#include "generation/SharePercent.h"

#include <iomanip>
#include <ostream>
#include <string>

int CCurveCommand::Run(std::ostream& out) const
{
    LevelCurve curve;
    curve.Set(m_Curve.dStart, m_Curve.dEnd, m_Curve.dNonlinearity);
    // Eleven slots let the levels 1 to 10 index it directly; slot 0 is never printed.
    int nCounts[11] = {};
    curve.GetDistribution(nCounts);
    for (int nLevel = 1; nLevel <= 10; ++nLevel) {
        // One '#' per 10 samples (1 %), rounded up so that no level that has samples looks empty.
        const int nBar = (nCounts[nLevel] + 9) / 10;
        // Example: 95 samples print the level, 95, their share from FormatSharePercent and ten
        // '#'.
        out << std::setw(2) << nLevel << ' ' << std::setw(4) << nCounts[nLevel] << ' ' << std::setw(5)
            << FormatSharePercent(nCounts[nLevel]) << "% " << std::string(static_cast<std::size_t>(nBar), '#') << '\n';
    }
    return 0;
}
