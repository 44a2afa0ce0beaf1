#include "qtplatform/DialogFont.h"
#include "qtplatform/DialogUnits.h"

#include <QFontMetrics>
#include <QTest>

class TestDialogFont : public QObject
{
    Q_OBJECT

private slots:
    void BaseUnit();
};

void TestDialogFont::BaseUnit()
{
    // The horizontal base unit the layouts assume: the average of the
    // alphabet's advances, rounded as dialogs round it.
    const QFontMetrics fm(DialogUnits::DialogFont());
    const int nWidth = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    QCOMPARE((nWidth / 26 + 1) / 2, 6);
    QVERIFY(fm.height() <= 13);
    QVERIFY(fm.inFontUcs4(0x0142)); // ł
    QVERIFY(fm.inFontUcs4(0x017C)); // ż
}

QTEST_MAIN(TestDialogFont)
#include "DialogFontTest.moc"
