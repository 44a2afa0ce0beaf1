#include "generation/DrawPool.h"
#include "platform/RandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(DrawPool, MatchesASortedListUnderRandomWithdrawals)
{
    for (int nSize : { 1, 2, 3, 7, 8, 9, 100, 1000 }) {
        std::vector<int> index;
        for (int i = 0; i < nSize; ++i)
            index.push_back(3 * i + 1); // ascending, with gaps
        CDrawPool pool;
        pool.Fill(index.data(), nSize);
        std::vector<int> reference = index;
        CRandomSource random;
        random.Seed(static_cast<unsigned>(nSize));
        while (!reference.empty()) {
            ASSERT_EQ(pool.Size(), static_cast<int>(reference.size()));
            for (int k = 0; k < static_cast<int>(reference.size()); k += std::max(1, nSize / 10))
                ASSERT_EQ(pool.At(k), reference[static_cast<std::size_t>(k)]);
            const int nVictim
                = reference[static_cast<std::size_t>(random.NextBelow(static_cast<int>(reference.size())))];
            pool.Withdraw(nVictim);
            pool.Withdraw(nVictim + 1); // not in the pool: ignored
            reference.erase(std::find(reference.begin(), reference.end(), nVictim));
        }
        EXPECT_EQ(pool.Size(), 0);
    }
}

TEST(DrawPool, EmptyPool)
{
    CDrawPool pool;
    pool.Fill(nullptr, 0);
    EXPECT_EQ(pool.Size(), 0);
    pool.Withdraw(3);
    EXPECT_EQ(pool.Size(), 0);
}
