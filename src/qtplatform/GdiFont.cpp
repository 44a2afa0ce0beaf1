#include "qtplatform/GdiFont.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>

namespace
{
const QString kTahoma = QStringLiteral("Tahoma");

// Tahoma is rarely installed on Linux. The install may put Wine's copy beside
// the program (share/merovil/fonts next to bin/); Wine itself keeps one too.
QStringList TahomaFolders()
{
    return { QCoreApplication::applicationDirPath() + QStringLiteral("/../share/merovil/fonts/"),
        QStringLiteral("/usr/share/wine/fonts/") };
}

void LoadTahoma()
{
    static const bool s_bLoaded = [] {
        if (QFontDatabase::families().contains(kTahoma, Qt::CaseInsensitive))
            return true;
        for (const QString& strFolder : TahomaFolders()) {
            if (!QFile::exists(strFolder + QStringLiteral("tahoma.ttf")))
                continue;
            for (const char* pszFile : { "tahoma.ttf", "tahomabd.ttf" }) {
                const QString strPath = strFolder + QLatin1String(pszFile);
                if (QFile::exists(strPath))
                    QFontDatabase::addApplicationFont(strPath);
            }
            return true;
        }
        return false;
    }();
    (void)s_bLoaded;
}
}

QString CGdiFont::ResolveFamily(const QString& strFace)
{
    if (strFace.compare(kTahoma, Qt::CaseInsensitive) == 0)
        LoadTahoma();
    if (QFontDatabase::families().contains(strFace, Qt::CaseInsensitive))
        return strFace;
    return FallbackFamily();
}

QString CGdiFont::FallbackFamily()
{
    QString strDejaVu = QStringLiteral("DejaVu Sans");
    if (QFontDatabase::families().contains(strDejaVu))
        return strDejaVu;
    // Whatever the desktop's font configuration calls sans-serif.
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    return QFontInfo(font).family();
}

namespace
{

QFont MakeFont(const QString& strFamily, int nPixelSize, int nWeight)
{
    QFont font(strFamily);
    font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setPixelSize(nPixelSize);
    // Set explicitly, so that nothing is taken over from the widget's font.
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    font.setStretch(QFont::Unstretched);
    // Windows weights run from 1 to 1000 as Qt's do.
    font.setWeight(static_cast<QFont::Weight>(qBound(1, nWeight == 0 ? 400 : nWeight, 1000)));
    return font;
}
}

bool CGdiFont::CreateFont(const QString& strFace, int nHeight, int nWeight)
{
    if (QGuiApplication::instance() == nullptr)
        return false;
    const QString strFamily = ResolveFamily(strFace);
    // Beyond this a font is of no use in a window, and the search below stays short.
    nHeight = qBound(-1000, nHeight, 1000);

    if (nHeight <= 0) {
        m_font = MakeFont(strFamily, nHeight < 0 ? -nHeight : 13, nWeight);
    } else {
        // The largest pixel size whose cell fits the height; the exact height
        // when some size has it.
        int nBest = 1;
        for (int nSize = 1; nSize <= nHeight; ++nSize) {
            if (QFontMetrics(MakeFont(strFamily, nSize, nWeight)).height() <= nHeight)
                nBest = nSize;
        }
        m_font = MakeFont(strFamily, nBest, nWeight);
    }
    m_bValid = true;
    return true;
}
