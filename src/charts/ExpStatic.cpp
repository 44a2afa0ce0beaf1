#include "charts/ExpStatic.h"

#include "generation/SharePercent.h"
#include "platform/NumberText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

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

void CExpStatic::DrawBarLabel(CDeviceContext& dc, int nCentreX, int nBarTop, int nLevel)
{
    // The value's share of the 1000 samples, in percent.
    dc.SelectObject(&m_fontSmall);
    dc.TextOut(nCentreX, nBarTop - 10, QString::fromStdString(FormatSharePercent(m_nValues[nLevel])));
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

    dc.SelectObject(&m_fontSmall);
    dc.SetTextAlign(Gdi::TA_BASELINE | Gdi::TA_RIGHT);
    for (int k = 1; k <= 10; ++k) {
        const int y = LevelY(k);
        dc.MoveTo(nLeft - 2, y);
        dc.LineTo(nLeft, y);
        dc.TextOut(nLeft - 3, y + 4, QString::number(k));
    }

    dc.SetTextAlign(Gdi::TA_CENTER);
    for (int k = 1; k <= 8; ++k) {
        const int x = DivisionX(k);
        dc.MoveTo(x, nBottom);
        dc.LineTo(x, nBottom + 2);
        if (k % 2 == 0)
            dc.TextOut(x, nBottom + 2, QString::fromStdString(NumberText::FixedSignificant(k * 0.125, 2, true)));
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
