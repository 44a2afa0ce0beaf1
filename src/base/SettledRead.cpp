#include "base/DataFile.h"
#include "platform/FileSystem.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What changes when a file is written: its size and modification time.
struct Stamp
{
    std::uintmax_t nSize = 0;
    fs::file_time_type time;
    bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> StampOf(const std::string& strPath)
{
    // The path is UTF-8, which a path made from char is not on Windows.
    const fs::path path = FileSystem::PathFromUtf8(strPath);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status))
        return std::nullopt;
    Stamp stamp;
    stamp.time = fs::last_write_time(path, error);
    if (error)
        return std::nullopt;
    if (fs::is_regular_file(status)) {
        stamp.nSize = fs::file_size(path, error);
        if (error)
            return std::nullopt;
    }
    return stamp;
}
} // namespace

bool CDataFile::ReadSettled(
    const std::string& strPath, CPageMemory& buffer, std::string_view& bytes, std::string& strReason)
{
    // Pauses of 10, 20, 40, 80 and 160 ms: a third of a second in all, long
    // enough for a save to end even on a busy machine.
    constexpr int kTries = 6;
    for (int nTry = 1;; ++nTry) {
        const std::optional<Stamp> before = StampOf(strPath);
        const bool bRead = ReadAll(strPath, buffer, bytes, strReason);
        // A file written a moment ago may be written still: an editor that
        // truncates, then writes, leaves it empty for an instant.
        if (before && fs::file_time_type::clock::now() - before->time < 1s)
            std::this_thread::sleep_for(20ms);
        const std::optional<Stamp> after = StampOf(strPath);
        if (before && after && *before == *after && (!bRead || bytes.size() == before->nSize || before->nSize == 0)) {
            // An empty file written a moment ago is most likely an editor's
            // save between its truncation and its write, which a busy machine
            // can keep apart for longer than the pause above: look again until
            // it has waited as long as a changing file would.
            const bool bJustEmptied = bRead && bytes.empty() && fs::file_time_type::clock::now() - after->time < 1s;
            if (!bJustEmptied || nTry == kTries)
                return bRead;
        } else if (nTry == kTries) {
            // Changed, or missing (an editor may delete a file to write it
            // anew) each time it was read.
            if (bRead) {
                buffer.Free();
                bytes = {};
                strReason = "the file kept changing while it was read";
            }
            return false;
        }
        // Read again after a pause, a little longer each time.
        std::this_thread::sleep_for((1 << (nTry - 1)) * 10ms);
    }
}
