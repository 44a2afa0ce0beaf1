#pragma once

#include "generation/ReportStream.h"

#include <functional>
#include <iosfwd>
#include <string>

// Writes one document that a formatter produces block by block, to the
// standard output or to a file (see COutputFile), which replaces the old one
// only once complete. Returns the exit status: 1, with the reason on err,
// when the file cannot be written; a standard output that cannot be written
// is left to CCommandLine.
int WriteDocument(const std::string& strOutput, std::ostream& out, std::ostream& err, CReportStream::Encoding encoding,
    const std::function<void(CReportStream&)>& write);
