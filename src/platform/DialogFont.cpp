#include "platform/DialogFont.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace {
// Tahoma is what the 8-point shell dialog font stands for; Wine ships a
// metric-compatible copy. Without it DejaVu Sans is the closest face here.
QString DialogFamily()
{
    static const QString strFamily = [] {
        const int nId = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
        const QStringList families = nId >= 0 ? QFontDatabase::applicationFontFamilies(nId) : QStringList();
        return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.front();
    }();
    return strFamily;
}
}

namespace DialogUnits {
QFont DialogFont()
{
    // 8 points at 96 dpi is an 11-pixel em; fixed pixels because the dialog
    // units are fixed pixels too.
    QFont font(DialogFamily());
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    // The hinted advances run about 2% wider than the layouts were made for;
    // without this the longest single-line labels lose their last letters.
    font.setLetterSpacing(QFont::PercentageSpacing, 98);
    return font;
}
}
