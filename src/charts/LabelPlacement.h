#pragma once

#include <QRect>

#include <optional>
#include <vector>

// Where the charts' labels go when the places their design gives them would
// cut them at the control's edge or run them into one another. Labels keep
// their places wherever nothing collides; the rest are moved as little as
// needed, and only where there is no room at all are some left out.
namespace LabelPlacement
{
// A row of labels along one axis, in order: each wants to start at
// starts[i] and is sizes[i] long. Returns where each starts so that all lie
// within nLow..nHigh (nHigh excluded) with at least nGap between neighbours;
// nothing for a label left out (every second one, the first kept, until the
// rest fit).
std::vector<std::optional<int>> Row(
    const std::vector<int>& starts, const std::vector<int>& sizes, int nLow, int nHigh, int nGap);

// Labels placed one after the other in a free area: each at its wanted
// rectangle moved into rcArea, else shifted up or down by whole label heights
// and nGap (nearest first, up before down) to the first place within rcArea
// that no label placed before it overlaps or comes nearer than nGap to;
// nothing when there is none.
std::vector<std::optional<QRect>> Free(const std::vector<QRect>& wanted, const QRect& rcArea, int nGap);
}
