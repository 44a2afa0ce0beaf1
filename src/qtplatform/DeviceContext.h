#pragma once

#include "qtplatform/GdiConstants.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class CGdiBrush;
class CGdiFont;
class CGdiPen;
class QPainter;

// Drawing with the habits of a Windows device context, over a QPainter that
// draws in device pixels: lines leave out their end point, dotted pens and
// text cells are backed by the background colour, text hangs
// from a reference point by its alignment, and solid fills set the background
// colour. Antialiasing is switched off.
class CDeviceContext final
{
public:
    // crBackground is the initial background colour; the text colour starts
    // black, the pen as a one-pixel solid black pen, the
    // alignment TA_LEFT | TA_TOP, the font as the painter's.
    CDeviceContext(QPainter& painter, const QColor& crBackground);
    ~CDeviceContext();
    CDeviceContext(const CDeviceContext&) = delete;
    CDeviceContext& operator=(const CDeviceContext&) = delete;

    QColor GetBkColor() const { return m_crBack; }
    QColor SetBkColor(const QColor& cr); // returns the previous colour
    QColor GetTextColor() const { return m_crText; }
    QColor SetTextColor(const QColor& cr);
    unsigned SetTextAlign(unsigned nAlign);

    // An invalid object (never made, or its making failed) is skipped: the
    // context keeps what it holds and false comes back.
    bool SelectObject(const CGdiFont* pFont);
    bool SelectObject(const CGdiPen* pPen);

    // Fills x..x+cx-1 by y..y+cy-1 and makes cr the background colour.
    void FillSolidRect(int x, int y, int cx, int cy, const QColor& cr);
    void FillSolidRect(const QRect& rc, const QColor& cr);
    // Fills columns nLeft..nRight-1 and rows nTop..nBottom-1; an empty or
    // inverted rectangle, or an invalid brush, paints nothing.
    void FillRect(int nLeft, int nTop, int nRight, int nBottom, const CGdiBrush& brush);

    QPoint MoveTo(int x, int y); // returns the previous position
    // A line with the current pen from the current position up to, not
    // including, (x, y), which becomes the current position.
    void LineTo(int x, int y);

    // The cell that TextOut fills for str in the current font.
    QSize GetTextExtent(const QString& str) const;
    // How far the current font's base line lies below the top of a cell.
    int GetTextAscent() const;

    // Writes the text at the reference point (x, y) given by the alignment.
    void TextOut(int x, int y, const QString& str);

private:
    void PlotPenPoint(int x, int y, bool bOn);

    QPainter& m_painter;
    QRect m_rcDevice;
    QColor m_crBack;
    QColor m_crText;
    unsigned m_nTextAlign = Gdi::TA_LEFT | Gdi::TA_TOP;
    QFont m_font;
    int m_nPenStyle = Gdi::PS_SOLID;
    int m_nPenWidth = 1;
    QColor m_crPen;
    QPoint m_ptCurrent;
};
