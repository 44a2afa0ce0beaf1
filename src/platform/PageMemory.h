#pragma once

#include <cstddef>

// An owned block of memory for a data file's bytes or a large table. A block
// of 2 MB or more is aligned to 2 MB and offered to the kernel for transparent
// huge pages, so that filling it takes one page fault per 2 MB rather than one
// per 4 KB; its pages take no memory until they are written, and parts of it
// can be handed back early. Smaller blocks come from the ordinary heap.
class CPageMemory final
{
public:
    static constexpr std::size_t s_nHugePage = std::size_t { 2 } << 20;

    CPageMemory() = default;
    ~CPageMemory() { Free(); }
    CPageMemory(CPageMemory&& other) noexcept;
    CPageMemory& operator=(CPageMemory&& other) noexcept;

    // Replaces the block with one of nBytes, uninitialised. False, with no
    // block, when the system cannot give that much.
    bool Allocate(std::size_t nBytes);
    void Free();

    char* Data() const { return m_pData; }
    std::size_t Size() const { return m_nSize; }

    // Gives the pages that lie wholly inside [nFrom, nTo) back to the system;
    // they read as zero and take memory again once written. Blocks below
    // 2 MB keep their memory.
    void Discard(std::size_t nFrom, std::size_t nTo);

private:
    char* m_pData = nullptr;
    std::size_t m_nSize = 0;
};
