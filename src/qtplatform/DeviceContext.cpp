#include "qtplatform/DeviceContext.h"

#include "qtplatform/GdiBrush.h"
#include "qtplatform/GdiFont.h"
#include "qtplatform/GdiPen.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace
{
// Coordinates are kept within the 16-bit range of old device contexts, so
// that line arithmetic cannot overflow and no line takes long to walk.
constexpr int kCoordLimit = 32767;

int ClampCoord(int n)
{
    return std::clamp(n, -kCoordLimit, kCoordLimit);
}
}

CDeviceContext::CDeviceContext(QPainter& painter, const QColor& crBackground)
    : m_painter(painter)
    , m_crBack(crBackground)
    , m_crText(Qt::black)
    , m_font(painter.font())
    , m_crPen(Qt::black)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    if (const QPaintDevice* pDevice = m_painter.device())
        m_rcDevice = QRect(0, 0, pDevice->width(), pDevice->height());
}

CDeviceContext::~CDeviceContext()
{
    m_painter.restore();
}

QColor CDeviceContext::SetBkColor(const QColor& cr)
{
    const QColor crOld = m_crBack;
    m_crBack = cr;
    return crOld;
}

QColor CDeviceContext::SetTextColor(const QColor& cr)
{
    const QColor crOld = m_crText;
    m_crText = cr;
    return crOld;
}

unsigned CDeviceContext::SetTextAlign(unsigned nAlign)
{
    const unsigned nOld = m_nTextAlign;
    m_nTextAlign = nAlign;
    return nOld;
}

bool CDeviceContext::SelectObject(const CGdiFont* pFont)
{
    if (pFont == nullptr || !pFont->IsValid())
        return false;
    m_font = pFont->GetFont();
    return true;
}

bool CDeviceContext::SelectObject(const CGdiPen* pPen)
{
    if (pPen == nullptr || !pPen->IsValid())
        return false;
    m_nPenStyle = pPen->GetStyle();
    m_nPenWidth = pPen->GetWidth();
    m_crPen = pPen->GetColor();
    return true;
}

void CDeviceContext::FillSolidRect(int x, int y, int cx, int cy, const QColor& cr)
{
    m_crBack = cr;
    if (cx <= 0 || cy <= 0)
        return;
    // QRect(x, y, cx, cy) covers exactly the pixels that the Windows fill does.
    m_painter.fillRect(QRect(x, y, cx, cy), cr);
}

void CDeviceContext::FillSolidRect(const QRect& rc, const QColor& cr)
{
    FillSolidRect(rc.x(), rc.y(), rc.width(), rc.height(), cr);
}

void CDeviceContext::FillRect(int nLeft, int nTop, int nRight, int nBottom, const CGdiBrush& brush)
{
    if (!brush.IsValid())
        return;
    // 64-bit differences: the corners may lie anywhere in the int range.
    const std::int64_t nWidth = static_cast<std::int64_t>(nRight) - nLeft;
    const std::int64_t nHeight = static_cast<std::int64_t>(nBottom) - nTop;
    if (nWidth <= 0 || nHeight <= 0)
        return;
    const QRect rc = QRect(QPoint(ClampCoord(nLeft), ClampCoord(nTop)), QPoint(ClampCoord(nRight), ClampCoord(nBottom)))
                         .adjusted(0, 0, -1, -1);
    if (rc.isEmpty())
        return;
    m_painter.fillRect(rc, brush.GetColor());
}

QPoint CDeviceContext::MoveTo(int x, int y)
{
    const QPoint ptOld = m_ptCurrent;
    m_ptCurrent = QPoint(ClampCoord(x), ClampCoord(y));
    return ptOld;
}

void CDeviceContext::PlotPenPoint(int x, int y, bool bOn)
{
    if (bOn) {
        // A wide pen is a square of its width on each point of the path. For
        // an even width the extra pixel goes right and up: a two-pixel line
        // covers its path pixel, the pixel to the right of it and the two above
        // them, so that a line along the bottom row of an area ends on that
        // row and one along its right column ends on that column.
        const int n = m_nPenWidth;
        m_painter.fillRect(QRect(x - (n - 1) / 2, y - n / 2, n, n), m_crPen);
    } else {
        m_painter.fillRect(QRect(x, y, 1, 1), m_crBack);
    }
}

void CDeviceContext::LineTo(int x, int y)
{
    const QPoint ptFrom = m_ptCurrent;
    const QPoint ptTo(ClampCoord(x), ClampCoord(y));
    m_ptCurrent = ptTo;
    if (m_nPenStyle == Gdi::PS_NULL)
        return;

    // The path is walked along its longer axis, one pixel per step, with the
    // other coordinate rounded (halves away from the start); step n, the end
    // point, is left out. A dotted pen is on at even steps, so it starts with
    // a dot on the start point.
    const std::int64_t dx = ptTo.x() - ptFrom.x();
    const std::int64_t dy = ptTo.y() - ptFrom.y();
    const bool bXMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t nMajor = bXMajor ? dx : dy;
    const std::int64_t nMinor = bXMajor ? dy : dx;
    const std::int64_t nSteps = std::llabs(nMajor);
    if (nSteps == 0)
        return;
    const int nMajorStart = bXMajor ? ptFrom.x() : ptFrom.y();
    const int nMinorStart = bXMajor ? ptFrom.y() : ptFrom.x();
    const int nMajorSign = nMajor > 0 ? 1 : -1;
    const int nMinorSign = nMinor >= 0 ? 1 : -1;
    const std::int64_t nMinorAbs = std::llabs(nMinor);

    // Only the steps whose pixels can reach the device are walked.
    const int nMargin = m_nPenWidth;
    const int nLow = (bXMajor ? m_rcDevice.left() : m_rcDevice.top()) - nMargin;
    const int nHigh = (bXMajor ? m_rcDevice.right() : m_rcDevice.bottom()) + nMargin;
    std::int64_t nFirst = 0;
    std::int64_t nLast = nSteps - 1;
    if (nMajorSign > 0) {
        nFirst = std::max<std::int64_t>(nFirst, static_cast<std::int64_t>(nLow) - nMajorStart);
        nLast = std::min<std::int64_t>(nLast, static_cast<std::int64_t>(nHigh) - nMajorStart);
    } else {
        nFirst = std::max<std::int64_t>(nFirst, static_cast<std::int64_t>(nMajorStart) - nHigh);
        nLast = std::min<std::int64_t>(nLast, static_cast<std::int64_t>(nMajorStart) - nLow);
    }

    const bool bDotted = m_nPenStyle == Gdi::PS_DOT;
    for (std::int64_t i = nFirst; i <= nLast; ++i) {
        const auto nMinorOffset = static_cast<int>((2 * i * nMinorAbs + nSteps) / (2 * nSteps));
        const int nA = nMajorStart + nMajorSign * static_cast<int>(i);
        const int nB = nMinorStart + nMinorSign * nMinorOffset;
        const bool bOn = !bDotted || i % 2 == 0;
        if (bXMajor)
            PlotPenPoint(nA, nB, bOn);
        else
            PlotPenPoint(nB, nA, bOn);
    }
}

QSize CDeviceContext::GetTextExtent(const QString& str) const
{
    const QFontMetrics fm(m_font, m_painter.device());
    return { fm.horizontalAdvance(str), fm.height() };
}

int CDeviceContext::GetTextAscent() const
{
    return QFontMetrics(m_font, m_painter.device()).ascent();
}

void CDeviceContext::TextOut(int x, int y, const QString& str)
{
    const QFontMetrics fm(m_font, m_painter.device());
    const int nWidth = fm.horizontalAdvance(str);
    const int nHeight = fm.height();
    const int nAscent = fm.ascent();

    int nLeft = x;
    if ((m_nTextAlign & Gdi::TA_CENTER) == Gdi::TA_CENTER)
        nLeft = x - nWidth / 2;
    else if ((m_nTextAlign & Gdi::TA_CENTER) == Gdi::TA_RIGHT)
        nLeft = x - nWidth;
    int nTop = y;
    if ((m_nTextAlign & Gdi::TA_BASELINE) == Gdi::TA_BASELINE)
        nTop = y - nAscent;
    else if ((m_nTextAlign & Gdi::TA_BASELINE) == Gdi::TA_BOTTOM)
        nTop = y - nHeight;

    const QRect rcCell(nLeft, nTop, nWidth, nHeight);
    if (!rcCell.intersects(m_rcDevice.adjusted(-nHeight, -nHeight, nHeight, nHeight)))
        return;
    m_painter.fillRect(rcCell, m_crBack);
    m_painter.setFont(m_font);
    m_painter.setPen(m_crText);
    m_painter.drawText(QPoint(nLeft, nTop + nAscent), str);
}
