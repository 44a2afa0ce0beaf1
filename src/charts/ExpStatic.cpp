#include "charts/ExpStatic.h"

#include "charts/LabelPlacement.h"
#include "generation/SharePercent.h"
#include "platform/NumberText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace
{
const QColor kStairColor(84, 84, 224);
}

CExpStatic::CExpStatic(QWidget* pParent)
    : CODStatic(pParent)
{
    m_fontSmall.CreateFont(QStringLiteral("Tahoma"), 10, Gdi::FW_NORMAL);
    m_penGrid.CreatePen(Gdi::PS_DOT, 0, QColor(0, 0, 0));
    m_penCurve.CreatePen(Gdi::PS_SOLID, 2, QColor(255, 0, 0));
}

CExpStatic::~CExpStatic() = default;

void CExpStatic::SetCurve(double dStart, double dEnd, double dNonlinearity)
{
    m_Curve.Set(dStart, dEnd, dNonlinearity);
    m_Curve.GetDistribution(m_nValues);
    UpdateDescription();
}

QString CExpStatic::Describe() const
{
    if (m_nDisplayMode != 0 && m_nDisplayMode != 1)
        return QString::fromUtf8("Widok: pusty");
    QStringList levels;
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        levels << QStringLiteral("poziom %1: %2%")
                      .arg(nLevel)
                      .arg(QString::fromStdString(FormatSharePercent(m_nValues[nLevel])));
    return QString::fromUtf8(m_nDisplayMode == 1 ? "Widok: słupki; " : "Widok: krzywa; ")
        + levels.join(QStringLiteral(", "));
}

void CExpStatic::DrawItem(CDeviceContext& dc, const QRect& rcItem)
{
    const QColor crBack = dc.GetBkColor();
    dc.FillSolidRect(rcItem, crBack);
    if (m_nDisplayMode == 1)
        DrawBars(dc, rcItem, 20, 27, 3);
    else if (m_nDisplayMode == 0)
        DrawCurve(dc, 10, 3, rcItem.width() - 1, rcItem.height() - 10, crBack);
}

void CExpStatic::DrawBarLabels(
    CDeviceContext& dc, const QRect& rc, int nBase, const BarTops& centres, const BarTops& tops)
{
    // The value's share of the 1000 samples, in percent, centred in the 10
    // pixels above its bar. Where neighbours of about the same height would
    // run into one another, or the edge would cut one, a label moves up or
    // down by its height (or in from the edge); one with no room left goes.
    dc.SelectObject(&m_fontSmall);
    QStringList texts;
    std::vector<QRect> wanted;
    for (int nLevel = 1; nLevel <= 10; ++nLevel) {
        texts << QString::fromStdString(FormatSharePercent(m_nValues[nLevel]));
        const QSize size = dc.GetTextExtent(texts.back());
        wanted.emplace_back(QPoint(centres[nLevel] - size.width() / 2, tops[nLevel] - 10), size);
    }
    const QRect rcArea(rc.left(), rc.top(), rc.width(), nBase - rc.top());
    const std::vector<std::optional<QRect>> placed = LabelPlacement::Free(wanted, rcArea, kLabelGap);
    dc.SetTextAlign(Gdi::TA_LEFT | Gdi::TA_TOP);
    for (int nLevel = 1; nLevel <= 10; ++nLevel) {
        if (const std::optional<QRect>& rcLabel = placed[static_cast<std::size_t>(nLevel - 1)])
            dc.TextOut(rcLabel->left(), rcLabel->top(), texts[nLevel - 1]);
    }
}

void CExpStatic::DrawCurve(CDeviceContext& dc, int nLeft, int nTop, int nRight, int nBottom, const QColor& crBack)
{
    // A control too small for its margins shows only its background.
    if (nRight <= nLeft || nBottom <= nTop)
        return;

    const double dYUnit = (nBottom - nTop) * 0.1;
    const double dXUnit = (nRight - nLeft) * 0.125;
    auto LevelY = [&](int nLevel) { return nBottom - static_cast<int>(nLevel * dYUnit); };
    auto DivisionX = [&](int k) { return nLeft + static_cast<int>(k * dXUnit); };
    auto ColumnT = [&](int x) { return static_cast<double>(x - nLeft) / (nRight - nLeft); };
    // The curve's height, kept within the plot. Worked out in floating point:
    // a value far outside the levels must not pass through an int.
    auto CurveY = [&](double dValue) {
        const double dY = nBottom - std::trunc(dValue * dYUnit);
        if (std::isnan(dY))
            return nBottom; // no value: with level 1, at the bottom
        if (dY < nTop)
            return nTop;
        if (dY > nBottom)
            return nBottom;
        return static_cast<int>(dY);
    };

    // The staircase of levels, one run of equal tops at a time.
    int nRunStart = nLeft;
    int nRunTop = LevelY(m_Curve.GetLevel(ColumnT(nLeft)));
    for (int x = nLeft + 1; x <= nRight; ++x) {
        const int nTopHere = LevelY(m_Curve.GetLevel(ColumnT(x)));
        if (nTopHere != nRunTop) {
            dc.FillSolidRect(nRunStart, nRunTop, x - nRunStart, nBottom - nRunTop, kStairColor);
            nRunStart = x;
            nRunTop = nTopHere;
        }
    }
    dc.FillSolidRect(nRunStart, nRunTop, nRight + 1 - nRunStart, nBottom - nRunTop, kStairColor);
    // The fills took over the background colour; texts and grid gaps want the control's.
    dc.SetBkColor(crBack);

    // Axes, with the pen the context starts with.
    dc.MoveTo(nLeft, nTop);
    dc.LineTo(nLeft, nBottom);
    dc.LineTo(nRight, nBottom);

    // The labels go where their ticks put them, right of the control's left
    // edge and inside its top and right ones, and apart: "10" over the axis
    // would lose its 1 at the left edge (moved in, it covers its own tick),
    // "1." under the last tick its point.
    dc.SelectObject(&m_fontSmall);
    const int nAscent = dc.GetTextAscent();
    std::vector<int> tops;
    std::vector<int> heights;
    QStringList levels;
    for (int k = 1; k <= 10; ++k) {
        dc.MoveTo(nLeft - 2, LevelY(k));
        dc.LineTo(nLeft, LevelY(k));
    }
    for (int k = 10; k >= 1; --k) {
        const int y = LevelY(k);
        levels << QString::number(k);
        tops.push_back(y + 4 - nAscent);
        heights.push_back(dc.GetTextExtent(levels.back()).height());
    }
    const std::vector<std::optional<int>> levelTops = LabelPlacement::Row(tops, heights, 0, nBottom + 10, 0);
    dc.SetTextAlign(Gdi::TA_LEFT | Gdi::TA_TOP);
    for (std::size_t i = 0; i < levelTops.size(); ++i) {
        if (levelTops[i]) {
            const int nWidth = dc.GetTextExtent(levels[static_cast<int>(i)]).width();
            dc.TextOut(std::max(0, nLeft - 3 - nWidth), *levelTops[i], levels[static_cast<int>(i)]);
        }
    }

    std::vector<int> starts;
    std::vector<int> widths;
    QStringList fractions;
    for (int k = 1; k <= 8; ++k) {
        const int x = DivisionX(k);
        dc.MoveTo(x, nBottom);
        dc.LineTo(x, nBottom + 2);
        if (k % 2 == 0) {
            fractions << QString::fromStdString(NumberText::FixedSignificant(k * 0.125, 2, true));
            widths.push_back(dc.GetTextExtent(fractions.back()).width());
            starts.push_back(x - widths.back() / 2);
        }
    }
    const std::vector<std::optional<int>> fractionLefts
        = LabelPlacement::Row(starts, widths, 0, nRight + 1, 2 * kLabelGap);
    for (std::size_t i = 0; i < fractionLefts.size(); ++i) {
        if (fractionLefts[i])
            dc.TextOut(*fractionLefts[i], nBottom + 2, fractions[static_cast<int>(i)]);
    }

    dc.SelectObject(&m_penGrid);
    for (int k = 1; k <= 10; ++k) {
        dc.MoveTo(nLeft, LevelY(k));
        dc.LineTo(nRight, LevelY(k));
    }
    for (int k = 1; k <= 8; ++k) {
        dc.MoveTo(DivisionX(k), nTop);
        dc.LineTo(DivisionX(k), nBottom);
    }

    // The exact value, through the steps of the staircase.
    dc.SelectObject(&m_penCurve);
    dc.MoveTo(nLeft, CurveY(m_Curve.GetValue(0.0)));
    for (int x = nLeft; x <= nRight; ++x)
        dc.LineTo(x, CurveY(m_Curve.GetValue(ColumnT(x))));
}
