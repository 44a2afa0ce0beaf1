// The drawing layer's habits that the charts' geometry depends on.

#include "qtplatform/DeviceContext.h"
#include "qtplatform/GdiBrush.h"
#include "qtplatform/GdiFont.h"
#include "qtplatform/GdiPen.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <set>
#include <utility>

namespace
{
// Fill colour of every fresh image; a pixel still in this colour was never touched.
const QColor kPaper(255, 255, 255);
// Background colour given to each device context; dotted pen gaps and text cells come out in it,
// so InkBounds leaves it out.
const QColor kBack(200, 200, 200);

using PixelSet = std::set<std::pair<int, int>>;

// Scans every pixel and collects those exactly equal to cr, so a test can compare whole sets and
// catch stray pixels anywhere in the image.
PixelSet PixelsOf(const QImage& image, const QColor& cr)
{
    PixelSet pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == cr)
                pixels.insert({ x, y });
    return pixels;
}

QImage Paper(int cx = 24, int cy = 24)
{
    QImage image(cx, cy, QImage::Format_RGB32);
    // A ratio of 1 keeps each logical coordinate on exactly one pixel.
    image.setDevicePixelRatio(1.0);
    image.fill(kPaper);
    return image;
}

// The bounds of every pixel that is neither paper nor background.
QRect InkBounds(const QImage& image)
{
    // Starts as a null rectangle; an image with no ink returns it unchanged, which is what the
    // isEmpty check in TextAlignment relies on.
    QRect rc;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor cr = image.pixelColor(x, y);
            if (cr != kPaper && cr != kBack)
                rc |= QRect(x, y, 1, 1);
        }
    return rc;
}
}

class TestDeviceContext : public QObject
{
    Q_OBJECT

private slots:
    void LineLeavesOutEndPoint_data();
    void LineLeavesOutEndPoint();
    void DottedPenStartsOnAndFillsGaps();
    void TwoPixelPenCoversPathRightAndUp();
    void FillsAndBackgroundColour();
    void InvalidObjectsAreSkipped();
    void TextAlignment();
    void FontCellHeight();
};

// Each row lists exactly the pixels painted black: the end point is always left out, so (2,5) to
// (6,5) paints x 2 to 5, four pixels, and a zero-length line paints none.
void TestDeviceContext::LineLeavesOutEndPoint_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPoint>>("painted");
    QTest::newRow("right") << QPoint(2, 5) << QPoint(6, 5) << QList<QPoint> { { 2, 5 }, { 3, 5 }, { 4, 5 }, { 5, 5 } };
    QTest::newRow("left") << QPoint(6, 5) << QPoint(2, 5) << QList<QPoint> { { 6, 5 }, { 5, 5 }, { 4, 5 }, { 3, 5 } };
    QTest::newRow("down") << QPoint(3, 1) << QPoint(3, 4) << QList<QPoint> { { 3, 1 }, { 3, 2 }, { 3, 3 } };
    QTest::newRow("up") << QPoint(3, 4) << QPoint(3, 1) << QList<QPoint> { { 3, 4 }, { 3, 3 }, { 3, 2 } };
    QTest::newRow("diagonal") << QPoint(1, 1) << QPoint(4, 4) << QList<QPoint> { { 1, 1 }, { 2, 2 }, { 3, 3 } };
    QTest::newRow("tick of two") << QPoint(8, 10) << QPoint(10, 10) << QList<QPoint> { { 8, 10 }, { 9, 10 } };
    QTest::newRow("same point") << QPoint(5, 5) << QPoint(5, 5) << QList<QPoint> {};
    // Both ends lie far outside the 24-pixel image and their distance exceeds the int range; the
    // line must still cover all 24 pixels of row 3.
    QTest::newRow("far outside") << QPoint(-2000000000, 3) << QPoint(2000000000, 3) << [] {
        QList<QPoint> row;
        for (int x = 0; x < 24; ++x)
            row.append({ x, 3 });
        return row;
    }();
}

void TestDeviceContext::LineLeavesOutEndPoint()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<QPoint>, painted);
    QImage image = Paper();
    {
        // The inner block destroys the context and painter before the image is read, so all
        // drawing is finished.
        QPainter painter(&image);
        CDeviceContext dc(painter, kBack);
        dc.MoveTo(from.x(), from.y());
        dc.LineTo(to.x(), to.y());
    }
    PixelSet expected;
    for (const QPoint& pt : painted)
        expected.insert({ pt.x(), pt.y() });
    // Only black is counted because the context draws with a black one-pixel pen until another is
    // selected.
    QCOMPARE(PixelsOf(image, Qt::black), expected);
}

void TestDeviceContext::DottedPenStartsOnAndFillsGaps()
{
    CGdiPen pen;
    QVERIFY(pen.CreatePen(Gdi::PS_DOT, 0, Qt::black));
    QImage image = Paper();
    {
        QPainter painter(&image);
        CDeviceContext dc(painter, kBack);
        QVERIFY(dc.SelectObject(&pen));
        dc.MoveTo(0, 2); // opaque, left to right
        dc.LineTo(9, 2);
        dc.MoveTo(9, 4); // opaque, right to left: starts with a dot at 9
        dc.LineTo(0, 4);
    }
    // An opaque dotted line alternates one pixel on and one off from its start, gaps in the
    // background colour: x 0, 2 … 8 black on row 2, and mirrored from 9 down on row 4.
    for (int x = 0; x < 9; ++x) {
        const QColor crDot = x % 2 == 0 ? QColor(Qt::black) : kBack;
        QCOMPARE(image.pixelColor(x, 2), crDot);
        QCOMPARE(image.pixelColor(9 - x, 4), crDot);
    }
    // The end point of each dotted line stays paper, as with the solid pen.
    QCOMPARE(image.pixelColor(9, 2), kPaper);
    QCOMPARE(image.pixelColor(0, 4), kPaper);
}

void TestDeviceContext::TwoPixelPenCoversPathRightAndUp()
{
    CGdiPen pen;
    QVERIFY(pen.CreatePen(Gdi::PS_SOLID, 2, Qt::red));
    QImage image = Paper();
    {
        QPainter painter(&image);
        CDeviceContext dc(painter, kBack);
        dc.SelectObject(&pen);
        dc.MoveTo(2, 5);
        dc.LineTo(6, 5);
        dc.MoveTo(10, 10);
        dc.LineTo(10, 13);
    }
    // The two-pixel pen adds the row above a horizontal line and covers its end column: x 2 to 6
    // on rows 4 and 5.
    PixelSet expected;
    for (int x = 2; x <= 6; ++x)
        expected.insert({ { x, 4 }, { x, 5 } });
    // A vertical line from (10,10) to (10,13) gains column 11 and is shifted up a row: y 9 to 12.
    for (int y = 9; y <= 12; ++y)
        expected.insert({ { 10, y }, { 11, y } });
    QCOMPARE(PixelsOf(image, Qt::red), expected);
}

void TestDeviceContext::FillsAndBackgroundColour()
{
    const QColor crFill(10, 20, 30);
    CGdiBrush brush;
    QVERIFY(brush.CreateSolidBrush(Qt::blue));
    QImage image = Paper();
    {
        QPainter painter(&image);
        CDeviceContext dc(painter, kBack);
        QCOMPARE(dc.GetBkColor(), kBack);
        // The arguments are x, y, width and height, so x 1 to 3 on rows 1 and 2; the call also
        // leaves the background colour set to crFill.
        dc.FillSolidRect(1, 1, 3, 2, crFill);
        QCOMPARE(dc.GetBkColor(), crFill);
        // SetBkColor returns the previous colour, here the one FillSolidRect left.
        QCOMPARE(dc.SetBkColor(kBack), crFill);
        // Edges are left, top, right, bottom with right and bottom excluded: x 10 to 13, y 10 to
        // 11. The empty and inverted rectangles paint nothing, as the blue set shows.
        dc.FillRect(10, 10, 14, 12, brush);
        dc.FillRect(20, 20, 20, 23, brush); // empty
        dc.FillRect(20, 23, 22, 20, brush); // inverted
    }
    PixelSet solid;
    for (int x = 1; x <= 3; ++x)
        solid.insert({ { x, 1 }, { x, 2 } });
    QCOMPARE(PixelsOf(image, crFill), solid);
    PixelSet filled;
    for (int x = 10; x <= 13; ++x)
        filled.insert({ { x, 10 }, { x, 11 } });
    QCOMPARE(PixelsOf(image, Qt::blue), filled);
}

void TestDeviceContext::InvalidObjectsAreSkipped()
{
    CGdiPen penNever;
    CGdiPen penBad;
    // A dotted pen wider than one pixel is refused and leaves the pen invalid.
    QVERIFY(!penBad.CreatePen(Gdi::PS_DOT, 3, Qt::red));
    QVERIFY(!penBad.IsValid());
    CGdiBrush brushNever;
    CGdiFont fontNever;
    QImage image = Paper();
    {
        QPainter painter(&image);
        CDeviceContext dc(painter, kBack);
        // Each invalid, uncreated or null object is rejected and the current selection kept.
        QVERIFY(!dc.SelectObject(&penNever));
        QVERIFY(!dc.SelectObject(&penBad));
        QVERIFY(!dc.SelectObject(&fontNever));
        QVERIFY(!dc.SelectObject(static_cast<const CGdiPen*>(nullptr)));
        dc.MoveTo(0, 0);
        dc.LineTo(3, 0); // still the default pen
        dc.FillRect(0, 5, 10, 10, brushNever);
    }
    QCOMPARE(PixelsOf(image, Qt::black), (PixelSet { { 0, 0 }, { 1, 0 }, { 2, 0 } }));
    // 24 × 24 − 3 = 573: only the three black pixels changed, so the uncreated brush painted
    // nothing.
    QCOMPARE(PixelsOf(image, kPaper).size(), size_t(24 * 24 - 3));
}

void TestDeviceContext::TextAlignment()
{
    CGdiFont font;
    QVERIFY(font.CreateFont(QStringLiteral("Tahoma"), 12, Gdi::FW_NORMAL));
    const QString strText = QStringLiteral("888");

    // Centred: the cell hangs from the middle of its top edge, backed by the
    // background colour.
    QImage centred = Paper(60, 40);
    QSize extent;
    {
        QPainter painter(&centred);
        CDeviceContext dc(painter, kBack);
        dc.SelectObject(&font);
        dc.SetTextAlign(Gdi::TA_CENTER);
        // Measured on the image itself so the metrics match what is drawn there.
        const QFontMetrics fm(font.GetFont(), &centred);
        extent = QSize(fm.horizontalAdvance(strText), fm.height());
        dc.TextOut(30, 10, strText);
    }
    QCOMPARE(extent.height(), 12);
    // Without a baseline flag y is the cell's top; centring puts the left edge at 30 − width / 2,
    // so a width of 21 gives x 20.
    const QRect rcCell(30 - extent.width() / 2, 10, extent.width(), extent.height());
    // Opaque text fills its whole cell with the background colour, while the pixels just left of
    // it and just above it stay paper.
    QCOMPARE(centred.pixelColor(rcCell.topLeft()), kBack);
    QCOMPARE(centred.pixelColor(rcCell.bottomRight()), kBack);
    QCOMPARE(centred.pixelColor(rcCell.left() - 1, rcCell.top()), kPaper);
    QCOMPARE(centred.pixelColor(rcCell.left(), rcCell.top() - 1), kPaper);
    const QRect rcInk = InkBounds(centred);
    QVERIFY(rcCell.contains(rcInk));
    // The ink's centre must lie within two pixels of x 30.
    QVERIFY(qAbs((rcInk.left() + rcInk.right()) / 2 - 30) <= 2);

    // Baseline and right: the digits end left of x and sit on the base line.
    QImage right = Paper(60, 40);
    {
        QPainter painter(&right);
        CDeviceContext dc(painter, kBack);
        dc.SelectObject(&font);
        // Here x is the text's right end and y its baseline.
        dc.SetTextAlign(Gdi::TA_BASELINE | Gdi::TA_RIGHT);
        dc.TextOut(40, 20, strText);
    }
    const QRect rcDigits = InkBounds(right);
    QVERIFY(!rcDigits.isEmpty());
    // Ink ends left of x 40, within four pixels of it to allow for the glyphs' side bearing.
    QVERIFY(rcDigits.right() <= 39 && rcDigits.right() >= 36);
    // The digits have no descenders, so their lowest ink row is the one just above baseline 20.
    QCOMPARE(rcDigits.bottom(), 19);
    QVERIFY(rcDigits.top() >= 20 - 12);
}

void TestDeviceContext::FontCellHeight()
{
    // Tahoma where it is installed or Wine's copy is found: exactly the cell
    // asked for. A stand-in may have no size of exactly that cell; it never
    // grows past it.
    for (const QString& strFace : { QStringLiteral("Tahoma"), QStringLiteral("No Such Face Anywhere") }) {
        for (int nHeight : { 10, 12 }) {
            CGdiFont font;
            QVERIFY(font.CreateFont(strFace, nHeight, Gdi::FW_NORMAL));
            const int nCell = QFontMetrics(font.GetFont()).height();
            if (QFontInfo(font.GetFont()).family() == QStringLiteral("Tahoma"))
                QCOMPARE(nCell, nHeight);
            // Otherwise the cell may be up to two pixels smaller: 8 to 10 for 10, 10 to 12 for 12.
            QVERIFY2(nCell >= nHeight - 2 && nCell <= nHeight, qPrintable(QString::number(nCell)));
        }
    }
}

QTEST_MAIN(TestDeviceContext)
#include "DeviceContextTest.moc"
