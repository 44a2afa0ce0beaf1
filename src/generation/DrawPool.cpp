#include "generation/DrawPool.h"

#include <algorithm>

void CDrawPool::Fill(const int* pIndex, int nCount)
{
    m_pIndex = pIndex;
    m_nCount = nCount > 0 && pIndex != nullptr ? nCount : 0;
    m_nRemaining = m_nCount;
    m_nWithdrawnTree.assign(static_cast<std::size_t>(m_nCount) + 1, 0);
    m_nTopStep = 1;
    while (m_nTopStep <= m_nCount / 2)
        m_nTopStep *= 2;
}

int CDrawPool::At(int k) const
{
    // Descend the tree: each node at pos + step covers `step` positions, of
    // which step - withdrawn are still present.
    int nPosition = 0;
    int nWanted = k + 1;
    for (int nStep = m_nTopStep; nStep > 0; nStep /= 2) {
        const int nNext = nPosition + nStep;
        if (nNext <= m_nCount) {
            const int nPresent = nStep - m_nWithdrawnTree[static_cast<std::size_t>(nNext)];
            if (nPresent < nWanted) {
                nPosition = nNext;
                nWanted -= nPresent;
            }
        }
    }
    return m_pIndex[nPosition];
}

void CDrawPool::Withdraw(int nDescription)
{
    // A description is withdrawn once per generation: after that it is in no
    // pool and cannot be drawn again. Pools of levels outside the span are empty.
    const int* pEnd = m_pIndex + m_nCount;
    const int* pFound = std::lower_bound(m_pIndex, pEnd, nDescription);
    if (pFound == pEnd || *pFound != nDescription)
        return;
    for (int i = static_cast<int>(pFound - m_pIndex) + 1; i <= m_nCount; i += i & -i)
        ++m_nWithdrawnTree[static_cast<std::size_t>(i)];
    --m_nRemaining;
}
