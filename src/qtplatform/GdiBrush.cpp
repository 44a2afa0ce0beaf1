/*
 * Makes the brush solid in a valid colour; an invalid colour changes nothing.
 */
#include "qtplatform/GdiBrush.h"

bool CGdiBrush::CreateSolidBrush(const QColor& cr)
{
    if (!cr.isValid())
        return false;
    m_cr = cr;
    m_bValid = true;
    return true;
}
