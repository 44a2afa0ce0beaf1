/*
 * Checks CDrawPool against a sorted std::vector used as the reference. Each case fills the pool
 * from an ascending index array, then withdraws random members one at a time. After every step,
 * Size and sampled At positions must match the reference. Withdrawals of values that are no longer
 * or never were in the pool must change nothing. An empty pool must accept a zero fill and
 * withdrawals without change.
 */
#include "generation/DrawPool.h"
#include "platform/RandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(DrawPool, MatchesASortedListUnderRandomWithdrawals)
{
    // Gaps of 1 fill whole 64-bit words; sizes around 64 cross their edges.
    for (const int nGap : { 1, 3 })
        for (const int nSize : { 1, 2, 3, 7, 8, 9, 63, 64, 65, 100, 1000 }) {
            SCOPED_TRACE(testing::Message() << "gap " << nGap << ", size " << nSize);
            std::vector<int> index;
            for (int i = 0; i < nSize; ++i)
                index.push_back(nGap * i + 70); // ascending, not from 0
            CDrawPool pool;
            pool.Fill(index.data(), 1); // a refill starts over
            pool.Fill(index.data(), nSize);
            std::vector<int> reference = index;
            CRandomSource random;
            // Seeding with the size gives each case its own repeatable order of withdrawals.
            random.Seed(static_cast<unsigned>(nSize));
            while (!reference.empty()) {
                ASSERT_EQ(pool.Size(), static_cast<int>(reference.size()));
                // The stride max(1, nSize / 10) samples about ten positions per step. For 1000
                // that is positions 0, 100, 200 and so on, which keeps the check cheap while still
                // covering both ends of the words.
                for (int k = 0; k < static_cast<int>(reference.size()); k += std::max(1, nSize / 10))
                    ASSERT_EQ(pool.At(k), reference[static_cast<std::size_t>(k)]);
                const int nVictim
                    = reference[static_cast<std::size_t>(random.NextBelow(static_cast<int>(reference.size())))];
                pool.Withdraw(nVictim);
                pool.Withdraw(nVictim); // no longer in the pool: ignored
                if (nGap > 1)
                    pool.Withdraw(nVictim + 1); // never in the pool: ignored
                // With index starting at 70, these are 69 and one past the last value, both just
                // outside the filled range.
                pool.Withdraw(index.front() - 1);
                pool.Withdraw(index.back() + 1);
                // Erasing from the sorted reference means At(k) must keep returning the k-th
                // smallest value still in the pool.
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
