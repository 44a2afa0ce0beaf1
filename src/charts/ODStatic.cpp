#include "charts/ODStatic.h"

#include "base/ContactBaseStats.h"
#include "charts/ChartAccessible.h"
#include "charts/LabelPlacement.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace
{
const QColor kBarColor(36, 36, 196);

// Truncation toward zero of a bar height; a negative value's height is kept
// small enough for the geometry that follows it to stay in range.
int BarHeight(double dHeight)
{
    return static_cast<int>(std::clamp(std::trunc(dHeight), -1.0e6, 1.0e6));
}
}

CODStatic::CODStatic(QWidget* pParent)
    : QWidget(pParent)
{
    m_fontLevel.CreateFont(QStringLiteral("Tahoma"), 12, Gdi::FW_NORMAL);
    m_brushBar.CreateSolidBrush(kBarColor);
    CChartAccessible::Install();
}

CODStatic::~CODStatic() = default;

void CODStatic::SetLevelValues(const ContactBaseStats& stats)
{
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        m_nValues[nLevel] = stats.nLevelCount[nLevel];
    UpdateDescription();
}

void CODStatic::UpdateDescription()
{
    // Setting the description tells a listening screen reader; unchanged, it stays quiet.
    const QString strDescription = Describe();
    if (strDescription != accessibleDescription())
        setAccessibleDescription(strDescription);
}

QString CODStatic::Describe() const
{
    QStringList levels;
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        levels << QStringLiteral("poziom %1: %2").arg(nLevel).arg(m_nValues[nLevel]);
    return levels.join(QStringLiteral(", "));
}

void CODStatic::DrawItem(CDeviceContext& dc, const QRect& rcItem)
{
    dc.FillSolidRect(rcItem, dc.GetBkColor());
    DrawBars(dc, rcItem, 10, 18, 2);
}

void CODStatic::DrawBars(CDeviceContext& dc, const QRect& rc, int nLabelSpace, int nReserve, int nGap)
{
    int nMax = 0;
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        nMax = std::max(nMax, m_nValues[nLevel]);
    const int nUsable = rc.height() - nLabelSpace;
    // With every value 0 there is nothing to scale: no bars.
    const double dScale = nMax > 0 ? static_cast<double>(nUsable) / nMax : 0.0;

    const int nWidth = rc.width();
    const int nBarWidth = (nWidth - nReserve) / 10;
    const int nMargin = ((nWidth - nReserve) % 10) / 2;

    const int nBase = rc.top() + rc.height() - 10;
    BarTops tops {};
    BarTops centres {};
    int x = rc.left() + nMargin;
    for (int nLevel = 1; nLevel <= 10; ++nLevel) {
        const int nHeight = BarHeight(m_nValues[nLevel] * dScale + 0.5);
        dc.FillRect(x, nBase - nHeight, x + nBarWidth, nBase, m_brushBar);
        centres[nLevel] = x + nBarWidth / 2;
        tops[nLevel] = nBase - nHeight;
        x += nBarWidth + nGap;
    }

    // The numbers after every bar, so that no later bar covers a label.
    // Centred under their bars where they fit; a wide number near the edge
    // or its neighbour is moved apart rather than cut or run together.
    dc.SelectObject(&m_fontLevel);
    std::vector<int> starts;
    std::vector<int> widths;
    QStringList texts;
    for (int nLevel = 1; nLevel <= 10; ++nLevel) {
        texts << QString::number(nLevel);
        widths.push_back(dc.GetTextExtent(texts.back()).width());
        starts.push_back(centres[nLevel] - widths.back() / 2);
    }
    const std::vector<std::optional<int>> placed
        = LabelPlacement::Row(starts, widths, rc.left(), rc.left() + nWidth, kLabelGap);
    dc.SetTextAlign(Gdi::TA_LEFT | Gdi::TA_TOP);
    for (int nLevel = 1; nLevel <= 10; ++nLevel) {
        if (const std::optional<int>& nLeft = placed[static_cast<std::size_t>(nLevel - 1)])
            dc.TextOut(*nLeft, nBase, texts[nLevel - 1]);
    }
    DrawBarLabels(dc, rc, nBase, centres, tops);
}

void CODStatic::DrawBarLabels(
    CDeviceContext& /*dc*/, const QRect& /*rc*/, int /*nBase*/, const BarTops& /*centres*/, const BarTops& /*tops*/)
{ }

void CODStatic::paintEvent(QPaintEvent* /*pEvent*/)
{
    QPainter painter(this);
    // The colour the dialog gives its static controls.
    CDeviceContext dc(painter, palette().color(QPalette::Window));
    DrawItem(dc, rect());
}

void CODStatic::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton || !rect().contains(pEvent->position().toPoint())) {
        QWidget::mousePressEvent(pEvent);
        return;
    }
    // A static control reports the press itself and keeps it from its parent.
    pEvent->accept();
    emit clicked();
}

void CODStatic::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // The second press of a double click is no click of its own, as with a
    // static control; it must not flip the owner's view back.
    pEvent->accept();
}
