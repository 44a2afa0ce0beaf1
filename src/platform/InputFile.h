#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file opened to be read from start to end, closed with the object. The
// path is UTF-8. Opening never waits: a FIFO without a writer opens at once.
class CInputFile final
{
public:
    enum class Kind
    {
        Regular,
        Directory,
        Other // a FIFO, a device, a socket
    };

    CInputFile() = default;
    ~CInputFile() { Close(); }
    CInputFile(const CInputFile&) = delete;
    CInputFile& operator=(const CInputFile&) = delete;

    // False with the errno.
    bool Open(const std::string& strPath, int& nError);
    // What the open file is and its stated size. False with the errno.
    bool Describe(Kind& kind, std::uint64_t& nSize, int& nError) const;
    // Up to nBytes into pBuffer; 0 at the end, -1 with the errno on failure.
    // An interrupted read is tried again.
    std::ptrdiff_t Read(char* pBuffer, std::size_t nBytes, int& nError) const;
    void Close();

private:
    int m_nFd = -1;
};
