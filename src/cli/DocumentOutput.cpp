/*
 * Given an output path, hands the formatter to CDocumentFile::Write and turns a failure into one
 * message and status 1; without a path, it wraps out in a CReportStream whose sink writes each
 * block to out.
 */
#include "cli/DocumentOutput.h"

#include "cli/CliArguments.h"
#include "generation/DocumentFile.h"

#include <ostream>

int WriteDocument(const std::string& strOutput, std::ostream& out, std::ostream& err, CReportStream::Encoding encoding,
    const std::function<void(CReportStream&)>& write)
{
    if (!strOutput.empty()) {
        std::string strReason;
        if (CDocumentFile::Write(strOutput, encoding, write, strReason))
            return 0;
        err << "merovil-cli: cannot write " << CliArguments::Printable(strOutput) << ": "
            << CliArguments::Printable(strReason) << '\n';
        return 1;
    }
    CReportStream stream(
        [&out](std::string_view block) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            // The sink's result tells the stream whether out still accepts bytes.
            return static_cast<bool>(out);
        },
        encoding);
    write(stream);
    stream.Finish();
    return 0; // CCommandLine reports a standard output that cannot be written
}
