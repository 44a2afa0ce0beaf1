/*
 * Opens the file, streams the document into it through a CReportStream block by block, and reports
 * success only when both the stream's Finish and the file's Commit succeed.
 */
#include "generation/DocumentFile.h"

#include "platform/OutputFile.h"

bool CDocumentFile::Write(const std::string& strPath, CReportStream::Encoding encoding,
    const std::function<void(CReportStream&)>& write, std::string& strReason)
{
    COutputFile file;
    if (!file.Open(strPath)) {
        strReason = file.GetReason();
        return false;
    }
    CReportStream stream([&file](std::string_view block) { return file.Write(block); }, encoding);
    write(stream);
    if (!stream.Finish() || !file.Commit()) {
        strReason = file.GetReason();
        return false;
    }
    return true;
}
