#include "platform/PageMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

CPageMemory::CPageMemory(CPageMemory&& other) noexcept
    : m_pData(std::exchange(other.m_pData, nullptr))
    , m_nSize(std::exchange(other.m_nSize, 0))
{ }

CPageMemory& CPageMemory::operator=(CPageMemory&& other) noexcept
{
    if (this != &other) {
        Free();
        m_pData = std::exchange(other.m_pData, nullptr);
        m_nSize = std::exchange(other.m_nSize, 0);
    }
    return *this;
}

bool CPageMemory::Allocate(std::size_t nBytes)
{
    Free();
    void* p = nullptr;
    if (nBytes >= s_nHugePage) {
        const std::size_t nPages = nBytes / s_nHugePage + (nBytes % s_nHugePage != 0 ? 1 : 0);
        if (nPages > SIZE_MAX / s_nHugePage)
            return false;
        const std::size_t nRounded = nPages * s_nHugePage;
        p = std::aligned_alloc(s_nHugePage, nRounded);
        // Only a hint: where the kernel offers no huge pages, small ones
        // serve. A last, partly used 2 MB stays in small pages, which keeps
        // its unused part from taking memory.
        if (p != nullptr)
            ::madvise(p, nBytes / s_nHugePage * s_nHugePage, MADV_HUGEPAGE);
    } else {
        p = std::malloc(std::max<std::size_t>(nBytes, 1));
    }
    if (p == nullptr)
        return false;
    m_pData = static_cast<char*>(p);
    m_nSize = nBytes;
    return true;
}

void CPageMemory::Free()
{
    std::free(m_pData);
    m_pData = nullptr;
    m_nSize = 0;
}

void CPageMemory::Discard(std::size_t nFrom, std::size_t nTo)
{
    if (m_nSize < s_nHugePage)
        return;
    // The block starts on a page boundary, so offsets align as addresses do.
    static const std::size_t s_nPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t nFirst = (nFrom + s_nPage - 1) / s_nPage * s_nPage;
    const std::size_t nLast = std::min(nTo, m_nSize) / s_nPage * s_nPage;
    if (nFirst < nLast)
        ::madvise(m_pData + nFirst, nLast - nFirst, MADV_DONTNEED);
}
