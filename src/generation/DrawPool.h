#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The descriptions of one level that can still be drawn in a generation: a
// level's index (ascending description numbers) minus those withdrawn. One
// bit per description number marks those still present, and a Fenwick tree
// counts them per 64-bit word, so that finding the k-th remaining one and
// withdrawing one both take O(log n) steps over a few bytes per description.
class CDrawPool final
{
public:
    // Starts from the whole index pIndex[0..nCount), ascending and without
    // repeats; the pool keeps no pointer to it.
    void Fill(const int* pIndex, int nCount);

    // The same in three steps, for a caller that finds a level's descriptions
    // as it goes: Start with the first and last (nFirst <= nLast), Add each,
    // the first and last included, in any order, then Finish.
    void Start(int nFirst, int nLast);
    void Add(int nDescription)
    {
        const std::size_t nBit = static_cast<std::size_t>(nDescription - m_nFirst);
        m_nPresentBits[nBit / 64] |= std::uint64_t { 1 } << (nBit % 64);
    }
    void Finish();

    int Size() const { return m_nRemaining; }

    // The description at 0-based position k among the remaining ones, ascending.
    int At(int k) const;

    // Withdraws a description that is still in the pool; any other is ignored.
    void Withdraw(int nDescription);

private:
    int m_nFirst = 0; // the description number of bit 0
    int m_nRemaining = 0;
    int m_nTopStep = 0; // highest power of two not above the number of words
    std::vector<std::uint64_t> m_nPresentBits; // bit d - m_nFirst: description d is present
    std::vector<int> m_nPresentTree; // Fenwick tree of the words' present counts, 1-based
};
