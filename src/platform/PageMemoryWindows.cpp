#include "platform/PageMemory.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <windows.h>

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
    // A large block straight from the system: committed pages take memory
    // only once written. Large pages would need a privilege users lack.
    void* p = nBytes >= s_nHugePage ? ::VirtualAlloc(nullptr, nBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)
                                    : std::malloc(std::max<std::size_t>(nBytes, 1));
    if (p == nullptr)
        return false;
    m_pData = static_cast<char*>(p);
    m_nSize = nBytes;
    return true;
}

void CPageMemory::Free()
{
    if (m_nSize >= s_nHugePage)
        ::VirtualFree(m_pData, 0, MEM_RELEASE);
    else
        std::free(m_pData);
    m_pData = nullptr;
    m_nSize = 0;
}

void CPageMemory::Discard(std::size_t nFrom, std::size_t nTo)
{
    if (m_nSize < s_nHugePage)
        return;
    static const std::size_t s_nPage = [] {
        SYSTEM_INFO info {};
        ::GetSystemInfo(&info);
        return static_cast<std::size_t>(info.dwPageSize);
    }();
    const std::size_t nFirst = (nFrom + s_nPage - 1) / s_nPage * s_nPage;
    const std::size_t nLast = std::min(nTo, m_nSize) / s_nPage * s_nPage;
    if (nFirst >= nLast)
        return;
    // Decommitted and committed again: the pages hold no memory until they
    // are written, and read as zero.
    ::VirtualFree(m_pData + nFirst, nLast - nFirst, MEM_DECOMMIT);
    ::VirtualAlloc(m_pData + nFirst, nLast - nFirst, MEM_COMMIT, PAGE_READWRITE);
}
