#include "qtplatform/DialogUnits.h"

#include <QTest>

class TestDialogUnits : public QObject
{
    Q_OBJECT

private slots:
    void RectangleFromEdges_data();
    void RectangleFromEdges();
};

void TestDialogUnits::RectangleFromEdges_data()
{
    // Worked out by hand: x * 6 / 4 and y * 13 / 8, halves away from zero,
    // for the left and top edges and for x + width and y + height.
    QTest::addColumn<QRect>("units");
    QTest::addColumn<QRect>("pixels");
    // 49.5 | 78 | 171 | 97.5: a size converted on its own would be 122 wide.
    QTest::newRow("button") << QRect(33, 48, 81, 12) << QRect(50, 78, 121, 20);
    // 187.5 | 16.25 | 267 | 95.875
    QTest::newRow("statistics") << QRect(125, 10, 53, 49) << QRect(188, 16, 79, 80);
    // Down to the client's last row, 409.5: nothing left uncovered.
    QTest::newRow("report") << QRect(0, 66, 294, 186) << QRect(0, 107, 441, 303);
    // 14.625 | 34.125
    QTest::newRow("curve field") << QRect(371, 9, 38, 12) << QRect(557, 15, 57, 19);
    QTest::newRow("client") << QRect(0, 0, 414, 252) << QRect(0, 0, 621, 410);
    QTest::newRow("empty") << QRect(7, 7, 0, 0) << QRect(11, 11, 0, 0);
    QTest::newRow("left of the origin") << QRect(-3, -3, 3, 3) << QRect(-5, -5, 5, 5);
}

void TestDialogUnits::RectangleFromEdges()
{
    QFETCH(QRect, units);
    QFETCH(QRect, pixels);
    QCOMPARE(DialogUnits::ToPixels(units.x(), units.y(), units.width(), units.height()), pixels);
}

QTEST_APPLESS_MAIN(TestDialogUnits)
#include "DialogUnitsTest.moc"
