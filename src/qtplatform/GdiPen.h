#pragma once

#include <QColor>

// A pen for CDeviceContext. A pen that was never made, or whose making
// failed, is not valid, and selecting it changes nothing.
class CGdiPen final
{
public:
    CGdiPen() = default;

    // nStyle: Gdi::PS_SOLID, PS_DOT or PS_NULL. nWidth in pixels, 0 meaning
    // one pixel; dotted pens must be one pixel wide. False (and the pen stays
    // as it was) for anything else.
    bool CreatePen(int nStyle, int nWidth, const QColor& cr);

    bool IsValid() const { return m_bValid; }
    int GetStyle() const { return m_nStyle; }
    int GetWidth() const { return m_nWidth; } // 1 or more
    QColor GetColor() const { return m_cr; }

private:
    bool m_bValid = false;
    int m_nStyle = 0;
    int m_nWidth = 1;
    QColor m_cr;
};
