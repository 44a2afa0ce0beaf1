// Geometry of the bar chart and the curve chart, checked on rendered pixels.

#include "base/ContactBaseStats.h"
#include "charts/ExpStatic.h"
#include "charts/ODStatic.h"
#include "platform/NumberText.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace
{
// Colours are matched exactly. kBack is also the background handed to every CDeviceContext below,
// and the tests expect it wherever the chart draws nothing.
const QColor kBack(236, 233, 216);
const QColor kBar(36, 36, 196);
const QColor kStair(84, 84, 224);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// The chart's own painting, as its paint event does it, at one device pixel
// per logical pixel.
QImage Render(CODStatic& chart, int cx, int cy)
{
    QImage image(cx, cy, QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    // Magenta is none of the expected colours, so any pixel the chart leaves unpainted fails the
    // comparisons.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    CDeviceContext dc(painter, kBack);
    // DrawItem is called directly, so the widget's palette and size play no part; only the
    // rectangle passed in does.
    chart.DrawItem(dc, QRect(0, 0, cx, cy));
    return image;
}

// Collects exact colour matches in one row as a set, so that QCOMPARE shows the whole difference;
// RowsOf does the same down one column.
std::set<int> ColumnsOf(const QImage& image, int y, const QColor& cr)
{
    std::set<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == cr)
            columns.insert(x);
    return columns;
}

std::set<int> RowsOf(const QImage& image, int x, const QColor& cr)
{
    std::set<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == cr)
            rows.insert(y);
    return rows;
}

// Inclusive at both ends, and empty when nFirst is greater than nLast.
std::set<int> Range(int nFirst, int nLast)
{
    std::set<int> range;
    for (int n = nFirst; n <= nLast; ++n)
        range.insert(n);
    return range;
}

// Ink: anything that is neither background nor a fill.
bool HasInk(const QImage& image, const QRect& rc)
{
    // The rectangle is clipped to the image, so callers may pass cells that run past an edge.
    // QRect's right and bottom are inclusive.
    for (int y = qMax(0, rc.top()); y <= qMin(image.height() - 1, rc.bottom()); ++y)
        for (int x = qMax(0, rc.left()); x <= qMin(image.width() - 1, rc.right()); ++x) {
            const QColor cr = image.pixelColor(x, y);
            // Any colour other than these three counts, black grid dots and red lines included.
            if (cr != kBack && cr != kBar && cr != kStair)
                return true;
        }
    return false;
}

// values[0] goes to level 1. QList::value gives 0 past the end, so a shorter list leaves the later
// levels at zero.
void SetBars(CODStatic& chart, const QList<int>& values)
{
    ContactBaseStats stats;
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        stats.nLevelCount[nLevel] = values.value(nLevel - 1);
    chart.SetLevelValues(stats);
}

// The plot of a curve chart of the given size.
struct Plot
{
    // Margins of 10 left, 3 top and 10 below, with nRight as the last column: for 162x117 the plot
    // runs from (10, 3) to (161, 107).
    int nLeft, nTop, nRight, nBottom;
    explicit Plot(int cx, int cy)
        : nLeft(10)
        , nTop(3)
        , nRight(cx - 1)
        , nBottom(cy - 10)
    { }
    // Truncates toward zero: with nTop 3 and nBottom 107, level 5 gives 107 - int(52.0) = 55, and
    // level 2 gives 107 - int(20.8) = 87.
    int LevelY(int nLevel) const { return nBottom - static_cast<int>(nLevel * (nBottom - nTop) * 0.1); }
};

// Renders at a device pixel ratio, as a scaled screen paints.
QImage RenderScaled(CODStatic& chart, int cx, int cy, int nRatio)
{
    // The image holds cx*nRatio by cy*nRatio device pixels, while the painter and DrawItem work in
    // logical cx by cy.
    QImage image(cx * nRatio, cy * nRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(nRatio);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    CDeviceContext dc(painter, kBack);
    chart.DrawItem(dc, QRect(0, 0, cx, cy));
    return image;
}

// The cell of a label in image, found whole: its text drawn alone in font
// on the background, pixel for pixel. Cells already taken are passed over,
// so that a "5" is not found inside "15.2". An empty rectangle for none.
QRect FindLabel(const QImage& image, int nRatio, const CGdiFont& font, const QString& str, std::vector<QRect>& taken)
{
    // The 1x1 probe only supplies a painter at the same device pixel ratio for measuring the text.
    // GetTextExtent answers in logical units, hence the multiplication.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDevicePixelRatio(nRatio);
    QSize size;
    {
        QPainter painter(&probe);
        CDeviceContext dc(painter, kBack);
        dc.SelectObject(&font);
        size = dc.GetTextExtent(str) * nRatio;
    }
    // The reference picture: the label painted alone at the origin, in the given font, on kBack.
    QImage alone(size, QImage::Format_RGB32);
    alone.setDevicePixelRatio(nRatio);
    alone.fill(kBack);
    {
        QPainter painter(&alone);
        CDeviceContext dc(painter, kBack);
        dc.SelectObject(&font);
        dc.TextOut(0, 0, str);
    }
    // A cell may reach below the control's bottom edge (the level numbers'
    // does by design) where its rows there hold no ink.
    const auto isBlankRow = [&alone](int j) {
        const auto* pRow = reinterpret_cast<const QRgb*>(alone.constScanLine(j));
        return std::all_of(pRow, pRow + alone.width(), [](QRgb rgb) { return rgb == kBack.rgb(); });
    };
    // Trailing blank rows are trimmed from the search bound only, so a cell may hang below the
    // image by those rows; every row that lies within the image is still compared.
    int nInkRows = size.height();
    while (nInkRows > 0 && isBlankRow(nInkRows - 1))
        --nInkRows;
    // Scans top to bottom, then left to right, and takes the first match.
    for (int y = 0; y + nInkRows <= image.height(); ++y)
        for (int x = 0; x + size.width() <= image.width(); ++x) {
            const QRect rc(QPoint(x, y), size);
            // Candidates touching a cell already taken by an earlier, longer label are skipped.
            if (std::any_of(taken.begin(), taken.end(), [&rc](const QRect& rcTaken) { return rcTaken.intersects(rc); }))
                continue;
            bool bSame = true;
            // Compares whole rows of raw QRgb values; rows of the cell that fall below the image
            // are not compared.
            for (int j = 0; bSame && j < std::min(size.height(), image.height() - y); ++j)
                bSame = std::equal(reinterpret_cast<const QRgb*>(alone.constScanLine(j)),
                    reinterpret_cast<const QRgb*>(alone.constScanLine(j)) + size.width(),
                    reinterpret_cast<const QRgb*>(image.constScanLine(y + j)) + x);
            if (bSame) {
                // Recorded so that later searches pass over this cell.
                taken.push_back(rc);
                return rc;
            }
        }
    // A null QRect, which isEmpty reports as empty.
    return QRect();
}
}

Q_DECLARE_METATYPE(QList<int>)

class TestCharts : public QObject
{
    Q_OBJECT

private slots:
    void BarRow_data();
    void BarRow();
    void BarHeightsRound();
    void AllZeroShowsOnlyNumbers();
    void PercentTexts_data();
    void PercentTexts();
    void DefaultCurveHistogram();
    void FlatCurve();
    void CurveLineStaysInPlot_data();
    void CurveLineStaysInPlot();
    void DivisionsOfWidePlot();
    void GridOfHundredPixelPlot();
    void BlankAndTinyCharts();
    void ClickIsReported();
    void PaintsInWindowColour();
    void DescriptionsReadTheValues();
    void PressActionReportsAClick();
    void LabelsWholeAndApart_data();
    void LabelsWholeAndApart();
};

// Columns: control width and height, the first bar's left column, bar width, and the step from one
// bar's left column to the next. In the first row the ten bars end at 2 + 9*15 + 12 = 149, leaving
// columns 150 to 152. In the second, 9*12 + 10 = 118 fills the width exactly. In the third, 9*13 +
// 11 = 128 leaves column 128.
void TestCharts::BarRow_data()
{
    QTest::addColumn<int>("cx");
    QTest::addColumn<int>("cy");
    QTest::addColumn<int>("nFirst");
    QTest::addColumn<int>("nWidth");
    QTest::addColumn<int>("nStep");
    QTest::newRow("153x91, three pixels spare") << 153 << 91 << 2 << 13 << 15;
    QTest::newRow("118 wide, row fills it") << 118 << 91 << 0 << 10 << 12;
    QTest::newRow("odd pixel to the right") << 129 << 40 << 0 << 11 << 13;
}

void TestCharts::BarRow()
{
    QFETCH(int, cx);
    QFETCH(int, cy);
    QFETCH(int, nFirst);
    QFETCH(int, nWidth);
    QFETCH(int, nStep);
    CODStatic chart;
    SetBars(chart, { 5, 5, 5, 5, 5, 5, 5, 5, 5, 5 }); // equal values: all full height
    const QImage image = Render(chart, cx, cy);

    std::set<int> expected;
    for (int k = 0; k < 10; ++k)
        expected.merge(Range(nFirst + k * nStep, nFirst + k * nStep + nWidth - 1));
    // The bottom 10 rows hold the level numbers, so the bars end at row nBase - 1.
    const int nBase = cy - 10;
    // Both the top row and the lowest bar row hold exactly the bar columns, so every bar is full
    // height and no gap column is filled.
    QCOMPARE(ColumnsOf(image, 0, kBar), expected);
    QCOMPARE(ColumnsOf(image, nBase - 1, kBar), expected);
    QCOMPARE(RowsOf(image, nFirst, kBar), Range(0, nBase - 1));
    for (int k = 0; k < 10; ++k) // each number under its bar
        QVERIFY(HasInk(image, QRect(nFirst + k * nStep, nBase, nWidth, 10)));
}

void TestCharts::BarHeightsRound()
{
    // Largest 162 on 81 usable pixels: a scale of 0.5, halves going up.
    CODStatic chart;
    SetBars(chart, { 162, 81, 1, 0, 40, 7, 0, 0, 0, 160 });
    const QImage image = Render(chart, 153, 91);
    const int nHeights[10] = { 81, 41, 1, 0, 20, 4, 0, 0, 0, 80 };
    for (int k = 0; k < 10; ++k) {
        // Column 6 of bar k, inside its 13 columns.
        const int x = 2 + 15 * k + 6;
        const std::set<int> rows = RowsOf(image, x, kBar);
        // Bars grow up from row 80, so a height of 41 covers rows 40 to 80. A zero height paints
        // no bar pixel at all.
        QCOMPARE(rows, nHeights[k] == 0 ? std::set<int>() : Range(81 - nHeights[k], 80));
        QVERIFY(HasInk(image, QRect(2 + 15 * k, 81, 13, 10))); // zero bars keep their number
    }
}

void TestCharts::AllZeroShowsOnlyNumbers()
{
    CODStatic chart;
    SetBars(chart, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    const QImage image = Render(chart, 153, 91);
    for (int y = 0; y < 91; ++y)
        QVERIFY(ColumnsOf(image, y, kBar).empty());
    // Rows 0 to 80 carry no ink, so no axis, grid or label is drawn when every count is zero.
    QVERIFY(!HasInk(image, QRect(0, 0, 153, 81)));
    for (int k = 0; k < 10; ++k)
        QVERIFY(HasInk(image, QRect(2 + 15 * k, 81, 13, 10)));
}

void TestCharts::PercentTexts_data()
{
    // nDigits and bKeepPoint are passed straight to FixedSignificant.
    QTest::addColumn<double>("dValue");
    QTest::addColumn<int>("nDigits");
    QTest::addColumn<bool>("bKeepPoint");
    QTest::addColumn<QString>("strExpected");
    // Shares of 1000 samples: counts 152, 60, 5, 0 and 1000.
    QTest::newRow("15.2") << 152 * 0.1 << 3 << false << QStringLiteral("15.2");
    // Values are built as products rather than literals, so doubles that are not exact in binary
    // reach FixedSignificant. A whole number such as 6 loses its point and zeros.
    QTest::newRow("6") << 60 * 0.1 << 3 << false << QStringLiteral("6");
    QTest::newRow("0.5") << 5 * 0.1 << 3 << false << QStringLiteral("0.5");
    QTest::newRow("0") << 0 * 0.1 << 3 << false << QStringLiteral("0");
    QTest::newRow("100") << 1000 * 0.1 << 3 << false << QStringLiteral("100");
    QTest::newRow("11.1") << 111 * 0.1 << 3 << false << QStringLiteral("11.1");
    // Axis labels keep a point left at the end.
    QTest::newRow("0.25") << 2 * 0.125 << 2 << true << QStringLiteral("0.25");
    QTest::newRow("0.5 axis") << 4 * 0.125 << 2 << true << QStringLiteral("0.5");
    QTest::newRow("0.75") << 6 * 0.125 << 2 << true << QStringLiteral("0.75");
    // Unlike the share rows, 1 with bKeepPoint keeps its trailing point.
    QTest::newRow("1.") << 8 * 0.125 << 2 << true << QStringLiteral("1.");
}

void TestCharts::PercentTexts()
{
    QFETCH(double, dValue);
    QFETCH(int, nDigits);
    QFETCH(bool, bKeepPoint);
    QFETCH(QString, strExpected);
    // FixedSignificant returns a std::string, which is converted here for the comparison.
    QCOMPARE(QString::fromStdString(NumberText::FixedSignificant(dValue, nDigits, bKeepPoint)), strExpected);
}

void TestCharts::DefaultCurveHistogram()
{
    CExpStatic chart;
    // A new curve chart starts in display mode 1, the bars.
    QCOMPARE(chart.m_nDisplayMode, 1);
    chart.SetCurve(1.0, 10.0, 2.0);
    const QImage image = Render(chart, 162, 117);
    // 97 usable pixels; the 211 samples of level 2 fill them.
    const int nCounts[10] = { 152, 211, 148, 114, 92, 79, 67, 60, 53, 24 };
    for (int k = 0; k < 10; ++k) {
        const int nLeft = 2 + 16 * k;
        // Rounded to nearest: level 1 gives 152 * 97 / 211 = 69.9, so 70 rows, from 37 to 106.
        const int nHeight = static_cast<int>(nCounts[k] * (97.0 / 211) + 0.5);
        // Bars stand on row 106, and the level numbers start at row 107.
        QCOMPARE(RowsOf(image, nLeft + 6, kBar), Range(107 - nHeight, 106));
        // The percentage sits in the 10 rows straight above the bar, in a box two columns wider on
        // each side.
        QVERIFY(HasInk(image, QRect(nLeft - 2, 107 - nHeight - 10, 17, 10))); // its percentage
        // The label is not drawn higher up: the band from 12 to 20 rows above the bar's top stays
        // clear.
        QVERIFY(!HasInk(image, QRect(nLeft, 107 - nHeight - 20, 13, 9)));
        QVERIFY(HasInk(image, QRect(nLeft, 107, 13, 10))); // its level
    }
}

void TestCharts::FlatCurve()
{
    CExpStatic chart;
    // Start and end are both 5, so every sample lands on level 5.
    chart.SetCurve(5.0, 5.0, 2.0);

    const QImage histogram = Render(chart, 162, 117);
    for (int k = 0; k < 10; ++k) {
        const int nLeft = 2 + 16 * k;
        // Level 5 (k == 4) takes all 97 rows, 10 to 106, and the other levels draw no bar.
        QCOMPARE(RowsOf(histogram, nLeft + 6, kBar), k == 4 ? Range(10, 106) : std::set<int>());
        // A zero bar's label sits at row 97, ten rows above the baseline.
        QVERIFY(HasInk(histogram, QRect(nLeft - 2, k == 4 ? 0 : 97, 17, 10))); // "100" or "0"
    }

    chart.m_nDisplayMode = 0;
    const QImage image = Render(chart, 162, 117);
    const Plot plot(162, 117);
    // For 162x117, y5 is 55, so the red line takes rows 54 and 55.
    const int y5 = plot.LevelY(5);
    // The red line lies on the step: its two rows end on the step's top.
    for (int y = 0; y < 117; ++y)
        QCOMPARE(ColumnsOf(image, y, kRed), y == y5 - 1 || y == y5 ? Range(plot.nLeft, plot.nRight) : std::set<int>());
    // Level 5 everywhere: one flat step (the grid's gaps show the background).
    const int y = (plot.LevelY(2) + plot.LevelY(3)) / 2;
    // y is (87 + 76) / 2 = 81, between the level 2 and level 3 lines, so no grid row crosses it.
    QCOMPARE(ColumnsOf(image, y, kStair), [&] {
        std::set<int> columns = Range(plot.nLeft + 1, plot.nRight); // right of the axis
        for (int k = 1; k <= 8; ++k) // less the dotted divisions
            columns.erase(plot.nLeft + static_cast<int>(k * (plot.nRight - plot.nLeft) * 0.125));
        return columns;
    }());
    // Row 52 lies above the line's top row 54, where the level 5 step does not reach.
    QVERIFY(ColumnsOf(image, y5 - 3, kStair).empty());
}

void TestCharts::CurveLineStaysInPlot_data()
{
    QTest::addColumn<double>("dStart");
    QTest::addColumn<double>("dEnd");
    QTest::addColumn<double>("dNonlinearity");
    QTest::addColumn<int>("nEdge"); // -1 bottom, 1 top, 0 anywhere in the plot
    // Levels outside 1 to 10 pin the line to the nearest edge.
    QTest::newRow("below 0: bottom edge") << -5.0 << -5.0 << 0.0 << -1;
    QTest::newRow("above 10: top edge") << 20.0 << 20.0 << 0.0 << 1;
    // These rows only require the line to stay inside the plot; where it lies is left open.
    QTest::newRow("huge values") << -1e308 << 1e308 << 700.0 << 0;
    QTest::newRow("division by zero") << 1.0 << 10.0 << 1e-300 << 0;
    QTest::newRow("infinite") << -qInf() << qInf() << 3.0 << 0;
    // A NaN start is expected on the bottom edge, as for a level below 1.
    QTest::newRow("not a number") << qQNaN() << 10.0 << 2.0 << -1;
}

void TestCharts::CurveLineStaysInPlot()
{
    QFETCH(double, dStart);
    QFETCH(double, dEnd);
    QFETCH(double, dNonlinearity);
    QFETCH(int, nEdge);
    CExpStatic chart;
    chart.SetCurve(dStart, dEnd, dNonlinearity);
    chart.m_nDisplayMode = 0;
    const QImage image = Render(chart, 162, 117);
    const Plot plot(162, 117);
    for (int y = 0; y < 117; ++y) {
        const std::set<int> red = ColumnsOf(image, y, kRed);
        if (nEdge == 0) {
            // Red may reach one row above nTop, since the line is two rows that end on its level's
            // row.
            if (!red.empty())
                QVERIFY(y >= plot.nTop - 1 && y <= plot.nBottom && *red.begin() >= plot.nLeft);
            continue;
        }
        const int yEdge = nEdge < 0 ? plot.nBottom : plot.nTop;
        // On an edge, the line is exactly two full-width rows ending on the edge row.
        QCOMPARE(red, y == yEdge - 1 || y == yEdge ? Range(plot.nLeft, plot.nRight) : std::set<int>());
    }
}

void TestCharts::DivisionsOfWidePlot()
{
    // 150 pixels across: eighths of 18.75 pixels, truncated.
    CExpStatic chart;
    chart.SetCurve(-5.0, -5.0, 0.0); // red line along the bottom, level 1 everywhere
    chart.m_nDisplayMode = 0;
    // A width of 161 gives nRight 160 and a plot 150 pixels across.
    const QImage image = Render(chart, 161, 117);
    const Plot plot(161, 117);
    QCOMPARE(plot.nRight - plot.nLeft, 150);
    std::set<int> divisions;
    // 150 * k / 8, truncated: 18.75 becomes 18, 37.5 becomes 37, 93.75 becomes 93, and so on.
    for (int n : { 18, 37, 56, 75, 93, 112, 131, 150 })
        divisions.insert(plot.nLeft + n);
    // The row under the plot's bottom holds black only at the eight division ticks.
    QCOMPARE(ColumnsOf(image, plot.nBottom + 1, kBlack), divisions); // the ticks
    for (int x : divisions)
        for (int y = plot.nTop; y <= plot.nBottom - 2; ++y) // dotted down from the top, gaps opaque
            QCOMPARE(image.pixelColor(x, y), (y - plot.nTop) % 2 == 0 ? kBlack : kBack);
}

void TestCharts::GridOfHundredPixelPlot()
{
    CExpStatic chart;
    chart.SetCurve(-5.0, -5.0, 0.0);
    chart.m_nDisplayMode = 0;
    // A height of 113 gives nBottom 103 and a 100-pixel span, so level k lies exactly 10k rows up,
    // with no truncation.
    const QImage image = Render(chart, 162, 113);
    const Plot plot(162, 113);
    QCOMPARE(plot.nBottom - plot.nTop, 100);
    QCOMPARE(plot.LevelY(10), plot.nTop);
    for (int k = 1; k <= 10; ++k) {
        const int y = plot.nBottom - 10 * k;
        QCOMPARE(plot.LevelY(k), y);
        // The top tick lies under its label "10", moved in from the edge.
        if (k < 10) {
            // The tick takes the two columns left of the axis.
            QCOMPARE(image.pixelColor(plot.nLeft - 2, y), kBlack); // tick
            QCOMPARE(image.pixelColor(plot.nLeft - 1, y), kBlack);
        }
        // Columns short of the first division: dots from the axis on, gaps in
        // the background colour, over the step of level 1 too.
        for (int x = plot.nLeft; x <= plot.nLeft + 16; ++x)
            QCOMPARE(image.pixelColor(x, y), (x - plot.nLeft) % 2 == 0 ? kBlack : kBack);
        // Five rows below each level line, only the axis column is black, since the grid lines are
        // single rows.
        QCOMPARE(ColumnsOf(image, y + 5, kBlack), std::set<int>({ plot.nLeft }));
        // The label box runs from column 0 to three columns short of the axis, 8 rows tall,
        // starting 6 rows above the line.
        QVERIFY(HasInk(image, QRect(0, y - 6, plot.nLeft - 3, 8))); // label left of the tick
    }
    // Between the grid rows, the level-1 step fills the plot right of the axis.
    QCOMPARE(image.pixelColor(plot.nLeft + 1, plot.LevelY(1) + 5), kStair);
}

void TestCharts::BlankAndTinyCharts()
{
    CExpStatic chart;
    chart.SetCurve(1.0, 10.0, 2.0);
    // Display modes 2 and -1 paint all 162 columns of every row in the background.
    for (int nMode : { 2, -1 }) {
        chart.m_nDisplayMode = nMode;
        const QImage image = Render(chart, 162, 117);
        for (int y = 0; y < 117; ++y)
            QCOMPARE(ColumnsOf(image, y, kBack).size(), size_t(162));
    }
    // No plot left inside the margins: background only.
    chart.m_nDisplayMode = 0;
    // At 11 wide the plot is zero wide, and at 13 tall it is zero high; 5x5 falls inside the
    // margins altogether.
    for (const QSize& size : { QSize(11, 40), QSize(40, 13), QSize(5, 5) }) {
        const QImage image = Render(chart, size.width(), size.height());
        for (int y = 0; y < size.height(); ++y)
            QCOMPARE(ColumnsOf(image, y, kBack).size(), size_t(size.width()));
    }
    // Smaller than the bars' margins: drawn without fault, nothing required.
    CODStatic bars;
    // With extreme counts, the check is only that drawing completes; the images are not inspected.
    SetBars(bars, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 2147483647 });
    for (const QSize& size : { QSize(1, 1), QSize(12, 40), QSize(17, 9), QSize(40, 5), QSize(30, 21) }) {
        Render(bars, size.width(), size.height());
        for (int nMode : { 0, 1 }) {
            chart.m_nDisplayMode = nMode;
            Render(chart, size.width(), size.height());
        }
    }
    // INT_MIN as the first count, drawn at full size.
    SetBars(bars, { -2147483647 - 1, 1, 0, 0, 0, 0, 0, 0, 0, 0 });
    Render(bars, 153, 91);
}

void TestCharts::ClickIsReported()
{
    CExpStatic chart;
    chart.resize(162, 117);
    chart.show();
    // The spy takes CODStatic::clicked on a CExpStatic, which compiles only because CExpStatic
    // derives from CODStatic.
    QSignalSpy spy(&chart, &CODStatic::clicked);
    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(spy.count(), 1);
    // The right button emits nothing.
    QTest::mouseClick(&chart, Qt::RightButton, {}, QPoint(50, 50));
    QCOMPARE(spy.count(), 1);
    // A double click is one click, as with a static control: the owner's
    // view flips once, not back again.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, QPoint(50, 50));
    // One click and one double click give two signals in all.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(chart.m_nDisplayMode, 1); // the owner flips it, not the chart
}

void TestCharts::PaintsInWindowColour()
{
    CODStatic chart;
    SetBars(chart, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
    chart.resize(153, 91);
    QPalette palette = chart.palette();
    palette.setColor(QPalette::Window, QColor(1, 2, 3));
    chart.setPalette(palette);
    QImage image(153, 91, QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    image.fill(Qt::magenta);
    // Unlike Render, this goes through the widget's own paint, so the background comes from the
    // palette's Window colour.
    chart.render(&image);
    QCOMPARE(image.pixelColor(152, 0), QColor(1, 2, 3));
    QCOMPARE(image.pixelColor(0, 0), QColor(1, 2, 3));
    // Column 143 is inside the tenth bar, which starts at 2 + 15 * 9 = 137, and row 80 is its
    // bottom row; the largest count fills it.
    QCOMPARE(image.pixelColor(137 + 6, 80), kBar);
}

void TestCharts::DescriptionsReadTheValues()
{
    CODStatic bars;
    SetBars(bars, { 35, 58, 0, 7, 1000, 12, 3, 2, 1, 40 });
    QAccessibleInterface* pBars = QAccessible::queryAccessibleInterface(&bars);
    QVERIFY(pBars);
    QCOMPARE(pBars->role(), QAccessible::Chart);
    // The bar chart's description lists the raw counts.
    QCOMPARE(pBars->text(QAccessible::Description),
        QStringLiteral("poziom 1: 35, poziom 2: 58, poziom 3: 0, poziom 4: 7, poziom 5: 1000, poziom 6: 12, "
                       "poziom 7: 3, poziom 8: 2, poziom 9: 1, poziom 10: 40"));

    // The shares as the histogram labels them; 152, 211, ... samples of the default curve.
    CExpStatic curve;
    curve.SetCurve(1.0, 10.0, 2.0);
    const QString strShares = QStringLiteral("poziom 1: 15.2%, poziom 2: 21.1%, poziom 3: 14.8%, poziom 4: 11.4%, "
                                             "poziom 5: 9.2%, poziom 6: 7.9%, poziom 7: 6.7%, poziom 8: 6%, "
                                             "poziom 9: 5.3%, poziom 10: 2.4%");
    QAccessibleInterface* pCurve = QAccessible::queryAccessibleInterface(&curve);
    QCOMPARE(pCurve->role(), QAccessible::Chart);
    // Mode 1 is described with the "słupki" prefix followed by the shares.
    QCOMPARE(pCurve->text(QAccessible::Description), QString::fromUtf8("Widok: słupki; ") + strShares);
    // The owner switches the view and then has the description brought up to date.
    curve.m_nDisplayMode = 0;
    // Each change of m_nDisplayMode here is followed by UpdateDescription before the text is read.
    curve.UpdateDescription();
    QCOMPARE(pCurve->text(QAccessible::Description), QString::fromUtf8("Widok: krzywa; ") + strShares);
    curve.m_nDisplayMode = 2;
    curve.UpdateDescription();
    // Mode 2 gets the "pusty" prefix and no shares.
    QCOMPARE(pCurve->text(QAccessible::Description), QStringLiteral("Widok: pusty"));
    curve.m_nDisplayMode = 1;
    // No UpdateDescription call follows SetCurve, yet the description changes, so SetCurve brings
    // it up to date itself.
    curve.SetCurve(5.0, 5.0, 2.0);
    QCOMPARE(pCurve->text(QAccessible::Description),
        QString::fromUtf8("Widok: słupki; poziom 1: 0%, poziom 2: 0%, poziom 3: 0%, poziom 4: 0%, poziom 5: 100%, "
                          "poziom 6: 0%, poziom 7: 0%, poziom 8: 0%, poziom 9: 0%, poziom 10: 0%"));
}

void TestCharts::PressActionReportsAClick()
{
    CExpStatic curve;
    CODStatic bars;
    QSignalSpy curveClicks(&curve, &CODStatic::clicked);
    QSignalSpy barClicks(&bars, &CODStatic::clicked);

    QAccessibleActionInterface* pActions = QAccessible::queryAccessibleInterface(&curve)->actionInterface();
    QVERIFY(pActions);
    // Press is the only action offered.
    QCOMPARE(pActions->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
    pActions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(curveClicks.count(), 1);
    // The action only emits clicked, and the mode stays as it was.
    QCOMPARE(curve.m_nDisplayMode, 1); // the owner flips it, not the chart
    // An action that is not offered emits nothing.
    pActions->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(curveClicks.count(), 1);

    // The bar chart shows and nothing more; neither takes the focus.
    QAccessibleActionInterface* pBarActions = QAccessible::queryAccessibleInterface(&bars)->actionInterface();
    // Passes with either no action interface or one that lists no actions.
    QVERIFY(!pBarActions || pBarActions->actionNames().isEmpty());
    if (pBarActions)
        pBarActions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(barClicks.count(), 0);
    QCOMPARE(curve.focusPolicy(), Qt::NoFocus);
    QCOMPARE(bars.focusPolicy(), Qt::NoFocus);
}

void TestCharts::LabelsWholeAndApart_data()
{
    QTest::addColumn<double>("dStart");
    QTest::addColumn<double>("dEnd");
    QTest::addColumn<double>("dNonlinearity");
    QTest::addColumn<int>("nRatio");
    const struct
    {
        const char* pszName;
        double dStart, dEnd, dNonlinearity;
    } curves[] = {
        { "default", 1, 10, 2 },
        { "straight: ten labels of about 11 side by side", 1, 10, 0 },
        { "falling", 10, 1, 0 },
        { "one level", 5, 5, 0 },
        { "two levels", 5.5, 6.4, 0 },
        { "steep", 1, 10, 30 },
        { "steep the other way", 1, 10, -30 },
        { "beyond both ends", -5, 15, 0 },
        { "far beyond", -1e6, 1e6, 1e3 },
    };
    // Each curve runs at ratios 1 and 2, for 18 rows in all.
    for (const auto& curve : curves)
        for (const int nRatio : { 1, 2 })
            QTest::addRow("%s, x%d", curve.pszName, nRatio)
                << curve.dStart << curve.dEnd << curve.dNonlinearity << nRatio;
}

void TestCharts::LabelsWholeAndApart()
{
    // Every number of both views drawn whole somewhere in the control, no two
    // cells overlapping: found cell by cell, each label's text alone against
    // the picture.
    QFETCH(double, dStart);
    QFETCH(double, dEnd);
    QFETCH(double, dNonlinearity);
    QFETCH(int, nRatio);
    CGdiFont fontLevel;
    // Matching is pixel for pixel, so these fonts must equal the chart's own: the larger for the
    // histogram's level numbers, the smaller for every other label.
    fontLevel.CreateFont(QStringLiteral("Tahoma"), 12, 400);
    CGdiFont fontSmall;
    fontSmall.CreateFont(QStringLiteral("Tahoma"), 10, 400);
    // 117 and 114 tall.
    for (const QSize& size : { QSize(162, 117), QSize(162, 114) }) { // the dialog's two
        CExpStatic chart;
        chart.SetCurve(dStart, dEnd, dNonlinearity);
        for (const int nMode : { 1, 0 }) {
            chart.m_nDisplayMode = nMode;
            // FindLabel is given the same ratio, so its reference text is drawn at the same device
            // scale as the picture.
            const QImage image = RenderScaled(chart, size.width(), size.height(), nRatio);
            std::vector<std::pair<const CGdiFont*, QString>> labels;
            if (nMode == 1) {
                for (int nLevel = 1; nLevel <= 10; ++nLevel)
                    labels.emplace_back(&fontLevel, QString::number(nLevel));
                // The percentages, as the accessible description lists them.
                const QString strDescription = chart.accessibleDescription();
                const QRegularExpression percent(QStringLiteral("poziom \\d+: ([0-9.]+)%"));
                for (auto it = percent.globalMatch(strDescription); it.hasNext();)
                    labels.emplace_back(&fontSmall, it.next().captured(1));
            } else {
                for (int k = 1; k <= 10; ++k)
                    labels.emplace_back(&fontSmall, QString::number(k));
                // The plot's fraction labels, in the form the PercentTexts rows expect with two
                // digits and the point kept.
                for (const char* pszFraction : { "0.25", "0.5", "0.75", "1." })
                    labels.emplace_back(&fontSmall, QString::fromLatin1(pszFraction));
            }
            // Longest first: a short label's text may hide in a long one's.
            std::stable_sort(labels.begin(), labels.end(),
                [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
            // Shared across all labels of one picture, so no two labels may match the same or
            // overlapping cells.
            std::vector<QRect> taken;
            for (const auto& [pFont, strLabel] : labels) {
                // Labels were sorted longest first, so "15.2" claims its cell before "5" or "2"
                // can be found inside it.
                const QRect rc = FindLabel(image, nRatio, *pFont, strLabel, taken);
                QVERIFY2(!rc.isEmpty(),
                    qPrintable(QStringLiteral("%1 in %2x%3, mode %4: not whole")
                                   .arg(strLabel)
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(nMode)));
            }
            // Every label got a cell of its own.
            QCOMPARE(taken.size(), labels.size());
        }
    }
}

// QTEST_MAIN supplies main, creates the application object the widgets need, and runs every
// private slot as a test.
QTEST_MAIN(TestCharts)
#include "ChartsTest.moc"
