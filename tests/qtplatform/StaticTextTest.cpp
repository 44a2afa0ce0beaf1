/*
 * Tests CStaticText by rendering it to RGB32 images and measuring the ink with the DialogChecks
 * helpers. In both the preferred and the fallback dialog face, lines must lie 13 pixels apart.
 * Wrapped heights must count 13 pixels per line. Shrink-to-fit must lower only the pixel size of
 * the drawing font when the statistics text overflows 79 × 80 pixels. cleanup clears the forced
 * fallback after each test so the next one starts from the preferred face.
 */
#include "qtplatform/StaticText.h"
#include "qtplatform/DialogFont.h"
#include "support/DialogChecks.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>

namespace
{
QImage Render(QWidget& widget)
{
    // Converted so that images compare by pixel values whatever format the grab returns.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The statistics text with every count n.
QString Statistics(const QString& strCount)
{
    // Six lines, each %1 replaced by the same count.
    return QString::fromUtf8("Opisów: %1\nOpisów M: %1\nOpisów K: %1\nImion M: %1\nImion K: %1\nNazwisk: %1")
        .arg(strCount);
}
}

class TestStaticText : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { DialogUnits::ForceFallback(false); }

    void LinesAtThirteenPixels_data();
    void LinesAtThirteenPixels();
    void WrappedHeightCountsLines();
    void ShrinksOnlyWhatDoesNotFit_data();
    void ShrinksOnlyWhatDoesNotFit();
};

void TestStaticText::LinesAtThirteenPixels_data()
{
    QTest::addColumn<bool>("bFallback");
    QTest::newRow("preferred face") << false;
    QTest::newRow("fallback face") << true;
}

void TestStaticText::LinesAtThirteenPixels()
{
    // Letters of one height, so that each line's first dark row lies at the
    // same place in its line.
    QFETCH(bool, bFallback);
    DialogUnits::ForceFallback(bFallback);
    CStaticText text;
    text.setFont(DialogUnits::DialogFont());
    text.setText(QStringLiteral("HHH\nHHH\nHHH"));
    text.resize(80, 60);
    const QList<int> tops = DialogChecks::InkBandTops(Render(text));
    QCOMPARE(tops.size(), 3);
    QCOMPARE(tops[1] - tops[0], 13);
    QCOMPARE(tops[2] - tops[1], 13);
    // The first line's ink must start within three pixels of the top.
    QVERIFY(tops[0] <= 3);
}

void TestStaticText::WrappedHeightCountsLines()
{
    CStaticText text;
    text.setFont(DialogUnits::DialogFont());
    text.setWordWrap(true);
    text.setText(QStringLiteral("HHH HHH HHH"));
    const int nWord = QFontMetrics(text.font()).horizontalAdvance(QStringLiteral("HHH "));
    QVERIFY(text.hasHeightForWidth());
    // A width holding all three words gives one 13-pixel line; a width holding one word gives
    // three lines, 39 pixels.
    QCOMPARE(text.heightForWidth(nWord * 3 + 10), 13);
    QCOMPARE(text.heightForWidth(nWord + 2), 3 * 13);
    text.resize(nWord + 2, 60);
    QCOMPARE(DialogChecks::InkBandTops(Render(text)).size(), 3);
}

void TestStaticText::ShrinksOnlyWhatDoesNotFit_data()
{
    // The statistics control: 79 x 80 pixels.
    QTest::addColumn<QString>("strCount");
    QTest::addColumn<bool>("bShrinks");
    // Four digits fit the control in the dialog font; five digits or more do not.
    QTest::newRow("four digits") << QStringLiteral("9999") << false;
    QTest::newRow("five digits") << QStringLiteral("20095") << true;
    QTest::newRow("int range") << QStringLiteral("2147483647") << true;
}

void TestStaticText::ShrinksOnlyWhatDoesNotFit()
{
    // What the control shows is the whole text, as a far larger control
    // shows it in the same font.
    QFETCH(QString, strCount);
    QFETCH(bool, bShrinks);
    CStaticText text;
    text.setFont(DialogUnits::DialogFont());
    text.SetShrinkToFit(true);
    text.setText(Statistics(strCount));
    text.resize(79, 80);
    const QFont font = text.DrawingFont();
    // Shrinking changes only the pixel size, never the face.
    QCOMPARE(font.pixelSize() < text.font().pixelSize(), bShrinks);
    QCOMPARE(font.family(), text.font().family());

    CStaticText whole;
    whole.setFont(font);
    whole.setText(text.text());
    whole.resize(400, 200);
    const QImage imgWhole = Render(whole);
    // The large control shows no ink outside the small one's rectangle, and the small control's
    // image equals that part of the large one, so nothing is cut.
    QVERIFY(!DialogChecks::HasInkOutside(imgWhole, text.rect()));
    QCOMPARE(Render(text), imgWhole.copy(text.rect()));
    QCOMPARE(DialogChecks::InkBandTops(imgWhole).size(), 6);

    // Without shrinking the same text loses its ends.
    text.SetShrinkToFit(false);
    // With shrinking off, the drawing font is the widget's own font.
    QCOMPARE(text.DrawingFont(), text.font());
    if (bShrinks) {
        whole.setFont(text.font());
        // At full size the longer counts reach past the control's rectangle.
        QVERIFY(DialogChecks::HasInkOutside(Render(whole), text.rect()));
    }
}

QTEST_MAIN(TestStaticText)
#include "StaticTextTest.moc"
