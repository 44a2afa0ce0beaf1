#include "cli/DocumentOutput.h"

#include "platform/OutputFile.h"

#include <ostream>

int WriteDocument(const std::string& strOutput, std::ostream& out, std::ostream& err, CReportStream::Encoding encoding,
    const std::function<void(CReportStream&)>& write)
{
    COutputFile file;
    if (!strOutput.empty() && !file.Open(strOutput)) {
        err << "merovil-cli: cannot write " << strOutput << ": " << file.GetReason() << '\n';
        return 1;
    }
    CReportStream::Sink sink;
    if (strOutput.empty())
        sink = [&out](std::string_view block) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            return static_cast<bool>(out);
        };
    else
        sink = [&file](std::string_view block) { return file.Write(block); };
    CReportStream stream(sink, encoding);
    write(stream);
    const bool bWritten = stream.Finish();
    if (strOutput.empty())
        return 0;
    if (!bWritten || !file.Commit()) {
        err << "merovil-cli: cannot write " << strOutput << ": " << file.GetReason() << '\n';
        return 1;
    }
    return 0;
}
