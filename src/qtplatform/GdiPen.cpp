#include "qtplatform/GdiPen.h"

#include "qtplatform/GdiConstants.h"

bool CGdiPen::CreatePen(int nStyle, int nWidth, const QColor& cr)
{
    if (nStyle != Gdi::PS_SOLID && nStyle != Gdi::PS_DOT && nStyle != Gdi::PS_NULL)
        return false;
    // Past this width a pen would only paint outside any window.
    if (nWidth < 0 || nWidth > 1000 || !cr.isValid())
        return false;
    if (nStyle == Gdi::PS_DOT && nWidth > 1)
        return false;
    m_nStyle = nStyle;
    m_nWidth = nWidth < 1 ? 1 : nWidth;
    m_cr = cr;
    m_bValid = true;
    return true;
}
