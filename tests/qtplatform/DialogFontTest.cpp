#include "qtplatform/DialogFont.h"
#include "qtplatform/DialogUnits.h"
#include "qtplatform/GroupBox.h"
#include "support/DialogChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace
{
const QString kTahoma = QStringLiteral("Tahoma");

// The horizontal base unit of a font: the average of the alphabet's
// advances, rounded as dialogs round it.
int BaseUnitX(const QFont& font)
{
    const QFontMetrics fm(font);
    const int nWidth = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (nWidth / 26 + 1) / 2;
}
}

class TestDialogFont : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void BaseUnits_data();
    void BaseUnits();
    void TahomaLinesAreThirteenPixels();
    void FitNarrowsOnlyWhatNeedsIt_data();
    void FitNarrowsOnlyWhatNeedsIt();
};

void TestDialogFont::cleanup()
{
    DialogUnits::ForceFallback(false);
}

void TestDialogFont::BaseUnits_data()
{
    // Tahoma where there is one; the fallback, whatever the configuration
    // calls sans-serif; and the faces a desktop without Tahoma may have.
    QTest::addColumn<bool>("bFallback");
    QTest::addColumn<QString>("strFamily");
    QTest::newRow("preferred") << false << QString();
    QTest::newRow("fallback") << true << QString();
    const QStringList installed = QFontDatabase::families();
    for (const char* pszFamily : { "DejaVu Sans", "Liberation Sans", "Noto Sans", "Nimbus Sans", "FreeSans" }) {
        const QString strFamily = QString::fromLatin1(pszFamily);
        if (installed.contains(strFamily))
            QTest::newRow(pszFamily) << true << strFamily;
    }
}

void TestDialogFont::BaseUnits()
{
    // Every face the dialog font can take has the base units that the
    // layouts assume, 6 x 13 pixels, and the Polish letters.
    QFETCH(bool, bFallback);
    QFETCH(QString, strFamily);
    DialogUnits::ForceFallback(bFallback, strFamily);
    const QFont font = DialogUnits::DialogFont();
    const QString strFound = QFontInfo(font).family();
    if (!bFallback && strFound != kTahoma)
        QSKIP("no Tahoma here, neither installed nor Wine's");
    if (bFallback)
        QVERIFY(strFound != kTahoma);
    if (!strFamily.isEmpty())
        QCOMPARE(strFound, strFamily);

    QCOMPARE(BaseUnitX(font), 6);
    QVERIFY(DialogUnits::LineSpacing(font) <= 13);
    QVERIFY(DialogUnits::LineSpacing(font) >= 10);
    const QFontMetrics fm(font);
    QVERIFY(fm.inFontUcs4(0x0142)); // ł
    QVERIFY(fm.inFontUcs4(0x017C)); // ż
}

void TestDialogFont::TahomaLinesAreThirteenPixels()
{
    // Tahoma at the dialog's size spaces its lines by 13 pixels, its cell on
    // the platform the layouts come from, where Qt reckons less.
    const QFont font = DialogUnits::DialogFont();
    if (QFontInfo(font).family() != kTahoma)
        QSKIP("no Tahoma here, neither installed nor Wine's");
    QCOMPARE(DialogUnits::LineSpacing(font), 13);
    QVERIFY(QFontMetrics(font).lineSpacing() < 13);
}

void TestDialogFont::FitNarrowsOnlyWhatNeedsIt_data()
{
    QTest::addColumn<QString>("strKind");
    QTest::addColumn<int>("nShortBy"); // pixels less than the control needs at first
    for (const char* pszKind : { "label", "check box", "button", "group box" }) {
        QTest::addRow("%s that fits", pszKind) << QString::fromLatin1(pszKind) << 0;
        QTest::addRow("%s 1 pixel short", pszKind) << QString::fromLatin1(pszKind) << 1;
        QTest::addRow("%s 8 pixels short", pszKind) << QString::fromLatin1(pszKind) << 8;
    }
}

void TestDialogFont::FitNarrowsOnlyWhatNeedsIt()
{
    QFETCH(QString, strKind);
    QFETCH(int, nShortBy);
    const QString strText = QString::fromUtf8("Uwzględniaj 'szanse' z opisów");
    QWidget dialog;
    dialog.setFont(DialogUnits::DialogFont());
    dialog.resize(400, 100);
    QWidget* pControl = nullptr;
    if (strKind == QStringLiteral("label"))
        pControl = new QLabel(strText, &dialog);
    else if (strKind == QStringLiteral("check box"))
        pControl = new QCheckBox(strText, &dialog);
    else if (strKind == QStringLiteral("button"))
        pControl = new QPushButton(strText, &dialog);
    else
        pControl = new CGroupBox(strText, &dialog);
    const auto fits = [&dialog] { return DialogChecks::TextsThatDoNotFit(dialog, 13).isEmpty(); };

    // The narrowest width at which the text fits in the dialog font.
    int nWidth = 400;
    pControl->setGeometry(0, 0, nWidth, 40);
    QVERIFY(fits());
    while (nWidth > 0) {
        pControl->resize(nWidth - 1, 40);
        if (!fits())
            break;
        --nWidth;
    }
    pControl->resize(nWidth - nShortBy, 40);
    const QFont before = dialog.font();

    DialogUnits::FitDialogFont(&dialog);
    QVERIFY(fits());
    QCOMPARE(pControl->width(), nWidth - nShortBy);
    if (nShortBy == 0) {
        QCOMPARE(dialog.font(), before);
    } else {
        QCOMPARE(dialog.font().family(), before.family());
        QCOMPARE(dialog.font().pixelSize(), before.pixelSize());
        QVERIFY(
            QFontMetrics(dialog.font()).horizontalAdvance(strText) < QFontMetrics(before).horizontalAdvance(strText));
    }
}

QTEST_MAIN(TestDialogFont)
#include "DialogFontTest.moc"
