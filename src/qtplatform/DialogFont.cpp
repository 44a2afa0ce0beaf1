#include "qtplatform/DialogFont.h"

#include "qtplatform/GdiFont.h"

namespace DialogUnits
{
QFont DialogFont()
{
    // 8 points at 96 dpi is an 11-pixel em; fixed pixels because the dialog
    // units are fixed pixels too.
    // Tahoma is what the 8-point shell dialog font stands for.
    static const QString s_strFamily = CGdiFont::ResolveFamily(QStringLiteral("Tahoma"));
    QFont font(s_strFamily);
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    // The hinted advances run about 2% wider than the layouts were made for;
    // without this the longest single-line labels lose their last letters.
    font.setLetterSpacing(QFont::PercentageSpacing, 98);
    return font;
}
}
