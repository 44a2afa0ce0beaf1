#pragma once

#include <vector>

// The descriptions of one level that can still be drawn in a generation: a
// level's index (ascending description numbers) minus those withdrawn. Finding
// the k-th remaining one and withdrawing one both take O(log n).
class CDrawPool final
{
public:
    // Starts from the whole index pIndex[0..nCount) (which must outlive the pool).
    void Fill(const int* pIndex, int nCount);

    int Size() const { return m_nRemaining; }

    // The description at 0-based position k among the remaining ones, ascending.
    int At(int k) const;

    // Withdraws a description that is still in the pool; one that never was is ignored.
    void Withdraw(int nDescription);

private:
    const int* m_pIndex = nullptr;
    int m_nCount = 0;
    int m_nRemaining = 0;
    int m_nTopStep = 0; // highest power of two not above m_nCount
    std::vector<int> m_nWithdrawnTree; // Fenwick tree of withdrawn flags, 1-based
};
