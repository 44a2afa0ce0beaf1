#pragma once

#include "generation/ReportStream.h"

#include <functional>
#include <string>

// A document written to a file as merovil-cli's --output writes one (see
// COutputFile): block by block as it is formatted, the old file replaced only
// once the new one is complete. Shared by the command line and the window.
class CDocumentFile final
{
public:
    // False, with the system's reason in strReason, when the file cannot be
    // written; the old file is then as it was.
    static bool Write(const std::string& strPath, CReportStream::Encoding encoding,
        const std::function<void(CReportStream&)>& write, std::string& strReason);
};
