/*
 * Places chart labels. Row keeps a row of labels inside a range and apart by thinning them until
 * Spread can fit the rest. Free places rectangles one at a time in a free area, checking each
 * candidate against those placed before it.
 */
#include "charts/LabelPlacement.h"

#include <algorithm>
#include <cstddef>

namespace LabelPlacement
{
namespace
{
// The starts of the labels kept, pushed apart and into the range; false when
// they cannot all fit.
bool Spread(std::vector<int>& positions, const std::vector<int>& sizes, int nLow, int nHigh, int nGap)
{
    const std::size_t n = positions.size();
    // The forward pass starts each label at least nGap past its predecessor's end, and the first
    // at nLow.
    for (std::size_t i = 0; i < n; ++i) {
        const int nFloor = i == 0 ? nLow : positions[i - 1] + sizes[i - 1] + nGap;
        positions[i] = std::max(positions[i], nFloor);
    }
    // The backward pass pulls each label under nHigh and its successor; this can push the first
    // below nLow, which the return detects. Starts {0, 2}, sizes {5, 5}, nLow 0, nHigh 20, gap 1:
    // forward gives {0, 6}, backward keeps it.
    for (std::size_t i = n; i-- > 0;) {
        const int nCeiling = i + 1 == n ? nHigh - sizes[i] : positions[i + 1] - nGap - sizes[i];
        positions[i] = std::min(positions[i], nCeiling);
    }
    return n == 0 || positions.front() >= nLow;
}
}

std::vector<std::optional<int>> Row(
    const std::vector<int>& starts, const std::vector<int>& sizes, int nLow, int nHigh, int nGap)
{
    std::vector<std::size_t> kept(starts.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        kept[i] = i;
    std::vector<std::optional<int>> result(starts.size());
    // Every round halves the labels kept, so the loop ends; the result keeps nullopt for every
    // dropped label.
    while (!kept.empty()) {
        std::vector<int> positions;
        std::vector<int> keptSizes;
        for (const std::size_t i : kept) {
            positions.push_back(starts[i]);
            keptSizes.push_back(sizes[i]);
        }
        if (Spread(positions, keptSizes, nLow, nHigh, nGap)) {
            for (std::size_t k = 0; k < kept.size(); ++k)
                result[kept[k]] = positions[k];
            return result;
        }
        if (kept.size() == 1)
            break; // one label longer than the whole range
        // Every second one goes, the first stays.
        std::vector<std::size_t> thinned;
        // Kept {0, 1, 2, 3, 4} becomes {0, 2, 4}.
        for (std::size_t k = 0; k < kept.size(); k += 2)
            thinned.push_back(kept[k]);
        kept = std::move(thinned);
    }
    return result;
}

std::vector<std::optional<QRect>> Free(const std::vector<QRect>& wanted, const QRect& rcArea, int nGap)
{
    std::vector<std::optional<QRect>> result;
    std::vector<QRect> placed;
    for (const QRect& rcWanted : wanted) {
        // Into the area first: its edges cut nothing.
        QRect rc = rcWanted;
        if (rc.right() > rcArea.right())
            rc.moveRight(rcArea.right());
        if (rc.left() < rcArea.left())
            rc.moveLeft(rcArea.left());
        if (rc.bottom() > rcArea.bottom())
            rc.moveBottom(rcArea.bottom());
        if (rc.top() < rcArea.top())
            rc.moveTop(rcArea.top());
        const auto isFree = [&](const QRect& rcTry) {
            if (!rcArea.contains(rcTry))
                return false;
            const QRect rcAround = rcTry.adjusted(-nGap, -nGap, nGap, nGap);
            return std::none_of(placed.begin(), placed.end(),
                [&rcAround](const QRect& rcOther) { return rcOther.intersects(rcAround); });
        };
        std::optional<QRect> found;
        const int nStep = std::max(1, rc.height() + nGap);
        // Enough steps to cover the area's whole height in either direction.
        const int nSteps = rcArea.height() / nStep + 1;
        for (int k = 0; !found && k <= nSteps; ++k) {
            // At k 0 the unshifted place is tried once; above it, up is tried before down.
            for (const int nSign : { -1, 1 }) {
                const QRect rcTry = rc.translated(0, nSign * k * nStep);
                if (!found && isFree(rcTry))
                    found = rcTry;
                if (k == 0)
                    break;
            }
        }
        if (found)
            placed.push_back(*found);
        // One entry per wanted rectangle, in order; a label with no place blocks nothing later.
        result.push_back(found);
    }
    return result;
}
}
