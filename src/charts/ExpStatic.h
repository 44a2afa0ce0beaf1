#pragma once

#include "charts/ODStatic.h"
#include "generation/LevelCurve.h"
#include "qtplatform/GdiPen.h"

// How one level curve spreads the levels 1 to 10, in two views: a histogram
// of 1000 evenly spaced samples with percentages (display mode 1, the first),
// and a plot of the curve over its levels (display mode 0). The owner flips
// m_nDisplayMode when the chart is clicked.
class CExpStatic final : public CODStatic
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CExpStatic)

public:
    explicit CExpStatic(QWidget* pParent = nullptr);
    ~CExpStatic() override;

    // Sets the curve and its distribution over the ten levels. Does not repaint.
    void SetCurve(double dStart, double dEnd, double dNonlinearity);

    void DrawItem(CDeviceContext& dc, const QRect& rcItem) override;

    int m_nDisplayMode = 1; // 1 histogram, 0 curve, anything else blank

protected:
    // The view, then each level's share of the samples as the histogram labels it.
    QString Describe() const override;
    // The histogram's percentage above each bar.
    void DrawBarLabels(
        CDeviceContext& dc, const QRect& rc, int nBase, const BarTops& centres, const BarTops& tops) override;
    // The plot spans columns nLeft..nRight and rows nTop..nBottom.
    void DrawCurve(CDeviceContext& dc, int nLeft, int nTop, int nRight, int nBottom, const QColor& crBack);

    LevelCurve m_Curve;
    CGdiFont m_fontSmall;
    CGdiPen m_penGrid;
    CGdiPen m_penCurve;
};
