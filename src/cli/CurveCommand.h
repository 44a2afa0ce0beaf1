#pragma once

#include "cli/CliArguments.h"

#include <iosfwd>

// merovil-cli curve: how a curve spreads 1000 samples over the ten levels.
class CCurveCommand final
{
public:
    CurveValues m_Curve;

    int Run(std::ostream& out) const;
};
