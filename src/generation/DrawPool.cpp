#include "generation/DrawPool.h"

#include <algorithm>
#include <array>
#include <climits>

namespace
{
std::size_t Slot(int i)
{
    return static_cast<std::size_t>(i);
}

constexpr std::uint64_t s_nEachByte = 0x0101010101010101u; // 1 in every byte

// Each byte of the result holds the number of set bits of that byte of n.
// Written out rather than std::popcount, which becomes a library call where
// the target is not known to count bits.
std::uint64_t ByteCounts(std::uint64_t n)
{
    n -= (n >> 1) & 0x5555555555555555u;
    n = (n & 0x3333333333333333u) + ((n >> 2) & 0x3333333333333333u);
    return (n + (n >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
}

int BitCount(std::uint64_t n)
{
    return static_cast<int>((ByteCounts(n) * s_nEachByte) >> 56);
}

// For every byte value, the position of its k-th set bit (0-based k).
constexpr auto s_nBitInByte = [] {
    std::array<std::array<std::uint8_t, 8>, 256> nTable {};
    for (int nByte = 0; nByte < 256; ++nByte) {
        int k = 0;
        for (int nBit = 0; nBit < 8; ++nBit)
            if ((nByte >> nBit) & 1)
                nTable[static_cast<std::size_t>(nByte)][static_cast<std::size_t>(k++)]
                    = static_cast<std::uint8_t>(nBit);
    }
    return nTable;
}();

// The position (0..63) of the n-th set bit (1-based) of a word that has at
// least n, without a branch, as the path is random: the running counts of
// the bytes, compared with n all at once, give the byte that holds it, and a
// table the bit in that byte.
int NthSetBit(std::uint64_t nBits, int n)
{
    const std::uint64_t nRunning = ByteCounts(nBits) * s_nEachByte; // byte i: set bits in bytes 0..i
    // Bit 7 of a byte stays set where its running count is below n: no byte
    // of 0x80 + n - 1 minus a count up to 64 borrows from the next.
    const std::uint64_t nHigh = 0x8080808080808080u;
    const std::uint64_t nBelow = ((static_cast<std::uint64_t>(n - 1) * s_nEachByte | nHigh) - nRunning) & nHigh;
    const int nByte = static_cast<int>(((nBelow >> 7) * s_nEachByte) >> 56);
    const int nBefore = static_cast<int>(((nRunning << 8) >> (8 * nByte)) & 0xFF);
    const std::size_t nValue = static_cast<std::size_t>((nBits >> (8 * nByte)) & 0xFF);
    return 8 * nByte + s_nBitInByte[nValue][static_cast<std::size_t>(n - 1 - nBefore)];
}
} // namespace

void CDrawPool::Fill(const int* pIndex, int nCount)
{
    if (pIndex == nullptr || nCount <= 0) {
        Start(0, -1);
        Finish();
        return;
    }
    const int nLast = std::max(pIndex[nCount - 1], pIndex[0]);
    Start(pIndex[0], nLast);
    // Ascending numbers fill one word after the other, each gathered in a
    // register first; a number outside the first and last is ignored.
    std::size_t nWord = 0;
    std::uint64_t nWordBits = 0;
    for (int i = 0; i < nCount; ++i) {
        if (pIndex[i] < m_nFirst || pIndex[i] > nLast)
            continue;
        const std::size_t nBit = static_cast<std::size_t>(pIndex[i] - m_nFirst);
        if (nBit / 64 != nWord) {
            m_nPresentBits[nWord] |= nWordBits;
            nWord = nBit / 64;
            nWordBits = 0;
        }
        nWordBits |= std::uint64_t { 1 } << (nBit % 64);
    }
    m_nPresentBits[nWord] |= nWordBits;
    Finish();
}

void CDrawPool::Start(int nFirst, int nLast)
{
    m_nFirst = nFirst;
    m_nRemaining = 0;
    m_nTopStep = 0;
    m_nPresentTree.assign(1, 0);
    const std::size_t nBits = nLast >= nFirst ? static_cast<std::size_t>(nLast - nFirst) + 1 : 0;
    m_nPresentBits.assign((nBits + 63) / 64, 0);
}

void CDrawPool::Finish()
{
    const std::size_t nWords = m_nPresentBits.size();
    if (nWords == 0)
        return;
    // Each node adds itself to its parent: a Fenwick tree built in one pass.
    // The tree runs on to a power of two with nodes that no count reaches,
    // so that At descends without testing bounds.
    m_nTopStep = 1;
    while (Slot(m_nTopStep) * 2 <= nWords)
        m_nTopStep *= 2;
    m_nPresentTree.assign(Slot(m_nTopStep) * 2, INT_MAX);
    std::fill_n(m_nPresentTree.begin(), nWords + 1, 0);
    for (std::size_t i = 1; i <= nWords; ++i) {
        const int nPresent = BitCount(m_nPresentBits[i - 1]);
        m_nPresentTree[i] += nPresent;
        m_nRemaining += nPresent;
        const std::size_t nParent = i + (i & (~i + 1));
        if (nParent <= nWords)
            m_nPresentTree[nParent] += m_nPresentTree[i];
    }
}

int CDrawPool::At(int k) const
{
    // Descend the tree to the word that holds the wanted one, then find it
    // among the word's bits. The path is random, so each step chooses
    // without a branch (a mispredicted one costs more than the whole step).
    int nWord = 0;
    int nWanted = k + 1;
    for (int nStep = m_nTopStep; nStep > 0; nStep /= 2) {
        const int nBefore = m_nPresentTree[Slot(nWord + nStep)];
        const int nBeyond = -static_cast<int>(nBefore < nWanted); // all bits set when beyond the node
        nWord += nStep & nBeyond;
        nWanted -= nBefore & nBeyond;
    }
    return m_nFirst + nWord * 64 + NthSetBit(m_nPresentBits[Slot(nWord)], nWanted);
}

void CDrawPool::Withdraw(int nDescription)
{
    // Withdrawing one that is not present (never was, or already withdrawn)
    // changes nothing. Pools of levels outside the span are empty.
    if (m_nRemaining == 0 || nDescription < m_nFirst)
        return;
    const std::size_t nBit = static_cast<std::size_t>(nDescription - m_nFirst);
    const std::size_t nWord = nBit >> 6;
    const std::uint64_t nMask = std::uint64_t { 1 } << (nBit & 63);
    if (nWord >= m_nPresentBits.size() || (m_nPresentBits[nWord] & nMask) == 0)
        return;
    m_nPresentBits[nWord] &= ~nMask;
    for (std::size_t i = nWord + 1; i <= m_nPresentBits.size(); i += i & (~i + 1))
        --m_nPresentTree[i];
    --m_nRemaining;
}
