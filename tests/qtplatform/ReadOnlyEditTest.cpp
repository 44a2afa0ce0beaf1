#include "qtplatform/ReadOnlyEdit.h"
#include "qtplatform/DialogFont.h"
#include "qtplatform/GdiFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
// Lines of a report with every Polish letter, descenders and accents on
// capitals, so that one line's ink meets the next one's where they are too close.
const char* const kLines[] = {
    "Imię i nazwisko: Józef Żółtowski-Ślęzak",
    "Zdolność Specjalna [1]  Wiarygodność [3]  Płeć [m]",
    "ą ę ł ó ś ź ż ć ń  Ą Ę Ł Ó Ś Ź Ż Ć Ń  jjj ggg yyy",
    "ŻĄŁÓŚĆ jęgyą ŹĘŃ ÓŻ ćpqj",
    "Zgięty Łęgowski żąda pięciu złotych",
};

QImage Shot(CReadOnlyEdit& edit)
{
    return edit.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool RowsEqual(const QImage& a, int nRowA, const QImage& b, int nRowB)
{
    return std::equal(reinterpret_cast<const QRgb*>(a.constScanLine(nRowA)),
        reinterpret_cast<const QRgb*>(a.constScanLine(nRowA)) + a.width(),
        reinterpret_cast<const QRgb*>(b.constScanLine(nRowB)));
}

// The first and last rows with ink (anything but the background of the top
// left corner); -1 for none.
std::pair<int, int> InkRows(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    int nFirst = -1;
    int nLast = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* pRow = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(pRow, pRow + image.width(), [background](QRgb rgb) { return rgb != background; })) {
            if (nFirst < 0)
                nFirst = y;
            nLast = y;
        }
    }
    return { nFirst, nLast };
}
}

class TestReadOnlyEdit final : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void NoInkIsCut_data();
    void NoInkIsCut();
};

void TestReadOnlyEdit::cleanup()
{
    DialogUnits::ForceFallback(false);
}

void TestReadOnlyEdit::NoInkIsCut_data()
{
    QTest::addColumn<QString>("strFamily"); // empty: the dialog font
    QTest::addColumn<int>("nPixelSize"); // 0: the dialog font's
    QTest::newRow("Tahoma, dialog font") << QStringLiteral("Tahoma") << 0;
    QTest::newRow("Tahoma, 16 px") << QStringLiteral("Tahoma") << 16;
    QTest::newRow("Tahoma, 22 px") << QStringLiteral("Tahoma") << 22;
    QTest::newRow("DejaVu Sans, dialog font") << QStringLiteral("DejaVu Sans") << 0;
    QTest::newRow("DejaVu Sans, 17 px") << QStringLiteral("DejaVu Sans") << 17;
    // Whatever the font configuration calls sans-serif.
    QTest::newRow("the desktop's face") << QString() << 0;
}

void TestReadOnlyEdit::NoInkIsCut()
{
    QFETCH(QString, strFamily);
    QFETCH(int, nPixelSize);
    if (strFamily == QStringLiteral("Tahoma")) {
        if (CGdiFont::ResolveFamily(strFamily) != strFamily)
            QSKIP("no Tahoma here (Debian: fonts-wine)");
        DialogUnits::ForceFallback(false);
    } else {
        if (!strFamily.isEmpty() && !QFontDatabase::families().contains(strFamily))
            QSKIP("face not installed");
        DialogUnits::ForceFallback(true, strFamily.isEmpty() ? CGdiFont::FallbackFamily() : strFamily);
    }
    QFont font = DialogUnits::DialogFont();
    if (nPixelSize > 0)
        font.setPixelSize(nPixelSize);

    // Each line alone in a box, then all of them in one: every line must
    // show in the full box exactly as alone, nothing cut, nothing of its
    // neighbours in its rows.
    const auto makeEdit = [&font](const QString& strText) {
        auto pEdit = std::make_unique<CReadOnlyEdit>();
        pEdit->setFont(font);
        pEdit->resize(900, 400);
        pEdit->SetText(strText);
        return pEdit;
    };
    QStringList lines;
    for (const char* pszLine : kLines)
        lines << QString::fromUtf8(pszLine);
    const auto pAll = makeEdit(lines.join(QStringLiteral("\r\n")));
    const QImage all = Shot(*pAll);

    int nSearchFrom = 0;
    int nPreviousBottom = -1;
    for (const QString& strLine : lines) {
        const auto pAlone = makeEdit(strLine);
        const QImage alone = Shot(*pAlone);
        QCOMPARE(alone.size(), all.size());
        const auto [nTop, nBottom] = InkRows(alone);
        QVERIFY(nTop >= 0);
        // The line's glyphs reach from nTop to nBottom; where do they lie in the full box?
        int nFound = -1;
        for (int dy = nSearchFrom; nFound < 0 && nBottom + dy < all.height(); ++dy) {
            bool bSame = true;
            for (int y = nTop; bSame && y <= nBottom; ++y)
                bSame = RowsEqual(alone, y, all, y + dy);
            if (bSame)
                nFound = dy;
        }
        QVERIFY2(nFound >= 0, qPrintable(QStringLiteral("\"%1\" is cut or touched by its neighbours").arg(strLine)));
        QVERIFY2(nTop + nFound > nPreviousBottom, qPrintable(strLine));
        nSearchFrom = nFound + 1;
        nPreviousBottom = nBottom + nFound;
    }
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestReadOnlyEdit test;
    return QTest::qExec(&test, argc, argv);
}

#include "ReadOnlyEditTest.moc"
