/*
 * Owns one block from the C heap. A request of 2 MB or more gets a 2 MB-aligned block, rounded up
 * to whole 2 MB and marked for huge pages. Discard hands whole 2 MB spans back to the kernel.
 */
#include "platform/PageMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <utility>

CPageMemory::CPageMemory(CPageMemory&& other) noexcept
    : m_pData(std::exchange(other.m_pData, nullptr))
    , m_nSize(std::exchange(other.m_nSize, 0))
{ }

CPageMemory& CPageMemory::operator=(CPageMemory&& other) noexcept
{
    if (this != &other) {
        // Frees this block before taking the other's, so the old one does not leak.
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
        // Rounds up to whole 2 MB, since aligned_alloc needs a size that is a multiple of the
        // alignment: 5 MB gives 3 pages, so 6 MB is allocated.
        const std::size_t nPages = nBytes / s_nHugePage + (nBytes % s_nHugePage != 0 ? 1 : 0);
        // Stops nPages * s_nHugePage from wrapping past SIZE_MAX.
        if (nPages > SIZE_MAX / s_nHugePage)
            return false;
        const std::size_t nRounded = nPages * s_nHugePage;
        p = std::aligned_alloc(s_nHugePage, nRounded);
        // Only a hint: where the kernel offers no huge pages, small ones serve.
        if (p != nullptr)
            ::madvise(p, nRounded, MADV_HUGEPAGE);
    } else {
        // A zero request still asks for one byte, so success always leaves m_pData set.
        p = std::malloc(std::max<std::size_t>(nBytes, 1));
    }
    if (p == nullptr)
        return false;
    m_pData = static_cast<char*>(p);
    // Records the size asked for, not the rounded length, so Discard never reaches the padding.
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
    // The block starts on a 2 MB boundary, so offsets align as addresses do.
    const std::size_t nFirst = (nFrom + s_nHugePage - 1) / s_nHugePage * s_nHugePage;
    const std::size_t nLast = std::min(nTo, m_nSize) / s_nHugePage * s_nHugePage;
    if (nFirst < nLast)
        ::madvise(m_pData + nFirst, nLast - nFirst, MADV_DONTNEED);
}
