#pragma once

#include "base/DataFileNames.h"

#include <string>

// Why a data file could not be loaded: which file, its path (its name alone
// for a file given as bytes) and the system's reason.
struct LoadFailure
{
    DataFileId file = DataFileId::Descriptions;
    std::string strPath;
    std::string strReason;
};
