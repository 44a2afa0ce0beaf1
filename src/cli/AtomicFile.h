#pragma once

#include <string>
#include <string_view>

// Replaces a file as a whole: the bytes go to a temporary file in the same
// directory, which is flushed to disk and then renamed over the target, so
// the target is either the old file or the complete new one, never a part.
class CAtomicFile final
{
public:
    // False with the system's reason when anything fails; the temporary file
    // is then removed and the target left as it was.
    static bool Write(const std::string& strPath, std::string_view bytes, std::string& strReason);
};
