#pragma once

#include "base/LoadFailure.h"
#include "cli/CliArguments.h"

#include <string>

// "merovil-cli: cannot read Dane/Opis.frd: No such file or directory"
inline std::string LoadMessage(const LoadFailure& failure)
{
    return "merovil-cli: cannot read " + CliArguments::Printable(failure.strPath) + ": "
        + CliArguments::Printable(failure.strReason);
}
