/*
 * Drives the contact generator's dialog through its widgets, finding controls by object name, and
 * checks reports, message boxes, layout and rendering. init gives each slot a new temporary
 * working directory, points both XDG data variables at a path inside it that is never created, and
 * sends MsgBox calls to a hook that records every box in m_boxes; cleanup destroys the dialog and
 * then undoes those steps. Most slots write a small base with WriteBase or CopyBase, open the
 * dialog with OpenDialog, then type, click and Generate. RunProgram runs the whole application
 * loop instead and drives the window from a timer once it shows.
 */
#include "app/ContactGenDlg.h"
#include "app/ContactGenApp.h"
#include "base/ContactBaseStats.h"
#include "charts/ExpStatic.h"
#include "charts/ODStatic.h"
#include "platform/CodePage.h"
#include "qtplatform/DialogFont.h"
#include "qtplatform/GroupBox.h"
#include "qtplatform/MsgBox.h"
#include "qtplatform/ReadOnlyEdit.h"
#include "qtplatform/SpinButton.h"
#include "qtplatform/StaticText.h"
#include "res/Credits.h"
#include "support/Cp1250File.h"
#include "support/DialogChecks.h"
#include "support/GenerateReport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// One recorded message box: its text, caption and icon, plus whether the owner widget was visible
// when the box came up, which MissingDataEndsProgram uses to show that a start-up box comes before
// the window.
struct ShownBox
{
    QString strText;
    QString strCaption;
    MsgBox::Icon icon;
    bool bOwnerVisible;
};

// Descriptions for every level, each always taken: nCount of them.
std::string Descriptions(int nCount)
{
    // Each entry covers levels 1 to 10 with plec:n and ends lines with CR LF like the base files,
    // so Descriptions(3) yields entries numbered Opis 0 to Opis 2.
    std::string strText;
    for (int i = 0; i < nCount; ++i)
        strText += "@poziom:1-10 plec:n\r\nOpis " + std::to_string(i) + "\r\n";
    return strText;
}

QImage Render(QWidget& widget)
{
    // Grabs the widget as it paints and converts the image to RGB32, so two grabs compare pixel by
    // pixel whatever the grab's native format.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
}

class TestContactGenDlg final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void StartUpShowsDefaultsAndStatistics();
    void CountFollowsMode_data();
    void CountFollowsMode();
    void CountBeyondIntRangeAsksForAll();
    void UnreadableFieldKeepsPreviousValue();
    void NumberAtStartOfFieldIsTaken();
    void SpinStepsMoveByTenths_data();
    void SpinStepsMoveByTenths();
    void SpinStepWithLettersElsewhere();
    void TypingRedrawsOnlyItsChart();
    void LevelCheckOnFocusLoss_data();
    void LevelCheckOnFocusLoss();
    void LevelSpinStopsAtRange();
    void ModeTwoRangeFollowsBase();
    void ModeTwoRangeIsSixteenBit();
    void ModeTwoWithoutDescriptions();
    void ChartClicksToggleView();
    void ReloadUpdatesStatisticsOnly();
    void FailedReloadKeepsDialog();
    void EnterGeneratesEscapeEnds();
    void MissingDataEndsProgram();
    void StartUpErrorBoxIsCentred();
    void ControlRectangles();
    void TextsFit_data();
    void TextsFit();
    void CaptionsReadClean();
    void StatisticsLinesDoNotTouch();
    void LargeCountsShowWhole();
    void GenerateWithoutBaseSaysSo();
    void EveryByteShowsAsTheCommandLinePrintsIt();
    void SeededReportIsTheCommandLines_data();
    void SeededReportIsTheCommandLines();
    void ExitStatusTellsAFailedLoad_data();
    void ExitStatusTellsAFailedLoad();
    void KeyboardReachesTheReport();
    void ReportIsMadeWhileTheWindowRuns_data();
    void ReportIsMadeWhileTheWindowRuns();
    void TooLargeReportIsNotMade();
    void LongUnbrokenDescriptionShowsAndCopies();

private:
    void WriteBase(const std::string& strDescriptions);
    void CopyBase(const char* pszFolder);
    void OpenDialog();
    // Runs the program as main does, in the test's working directory, with no
    // contact base but the one there; drive gets the window once it shows and
    // ends it. The exit code.
    int RunProgram(const std::function<void(CContactGenDlg&)>& drive, std::optional<std::uint32_t> nSeed = {});
    template <typename T> T* Find(const char* pszId) const
    {
        // Searches all of the dialog's descendants by object name and stops the whole run with
        // qFatal when nothing is found, because every later step would use a null pointer.
        T* pWidget = m_pDlg->findChild<T*>(QString::fromLatin1(pszId));
        if (!pWidget)
            qFatal("no control %s", pszId);
        return pWidget;
    }
    QLineEdit* Edit(const char* pszId) const { return Find<QLineEdit>(pszId); }
    QString Report() const { return Find<QPlainTextEdit>("editOutput")->toPlainText(); }
    // Counts the marker that opens each contact's header, as in "----------===[ 1 ]===----------",
    // so one match means one contact.
    int ContactCount() const { return static_cast<int>(Report().count(QStringLiteral("===["))); }
    void Generate() const { Find<QPushButton>("btnGenerate")->click(); }
    void LeaveLevelField() const;

    // Owns the temporary working directory; cleanup resets it last, after the dialog is gone and
    // the working directory has moved out of it.
    std::unique_ptr<QTemporaryDir> m_pDir;
    // The dialog for slots that open one themselves; the window that RunProgram drives is not
    // stored here.
    std::unique_ptr<CContactGenDlg> m_pDlg;
    // Every box the hook has caught since init or since a slot last cleared the list.
    std::vector<ShownBox> m_boxes;
    QString m_strOldDir;
    // XDG_DATA_HOME as it was before init, or nullopt when it was unset, so cleanup can unset it
    // instead of setting it to an empty value.
    std::optional<QByteArray> m_dataHome;
    std::optional<QByteArray> m_dataDirs;
};

void TestContactGenDlg::init()
{
    // Rebuilt before every slot, so each one starts in an empty directory and a base left by one
    // slot never reaches the next.
    m_strOldDir = QDir::currentPath();
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
    QVERIFY(QDir::setCurrent(m_pDir->path()));
    // Only the test's own folder may hold a contact base: not the user's copy,
    // nor a package installed on the machine.
    const auto saved = [](const char* pszName) {
        return qEnvironmentVariableIsSet(pszName) ? std::optional(qgetenv(pszName)) : std::nullopt;
    };
    m_dataHome = saved("XDG_DATA_HOME");
    m_dataDirs = saved("XDG_DATA_DIRS");
    // Both variables point at a path that is never created, so the only base to be found is one
    // the slot writes into its working directory.
    qputenv("XDG_DATA_HOME", m_pDir->filePath(QStringLiteral("none")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", m_pDir->filePath(QStringLiteral("none")).toLocal8Bit());
    m_boxes.clear();
    // Replaces the real boxes, so nothing modal blocks the test; each call is stored along with
    // whether its owner was showing.
    MsgBox::SetHook([this](QWidget* pOwner, const QString& strText, const QString& strCaption, MsgBox::Icon icon) {
        m_boxes.push_back({ strText, strCaption, icon, pOwner && pOwner->isVisible() });
    });
}

void TestContactGenDlg::cleanup()
{
    // The dialog is destroyed first, while the hook and the directory still exist; the hook, the
    // forced fallback font, the working directory and the environment are then restored in turn.
    m_pDlg.reset();
    MsgBox::SetHook(nullptr);
    DialogUnits::ForceFallback(false);
    QDir::setCurrent(m_strOldDir);
    // Sets each saved value back, or unsets a variable that was unset before init.
    for (const auto& [pszName, value] :
        { std::pair { "XDG_DATA_HOME", m_dataHome }, std::pair { "XDG_DATA_DIRS", m_dataDirs } })
        if (value)
            qputenv(pszName, *value);
        else
            qunsetenv(pszName);
    // The temporary directory is removed only once the working directory has moved out of it.
    m_pDir.reset();
}

// Writes all three base files into Dane in Windows-1250 with CR LF ends: three surnames, two first
// names under the first section marker and one under the second, and the caller's descriptions.
// Each call rewrites all three files, which the reload tests use to change the base under an open
// dialog.
void TestContactGenDlg::WriteBase(const std::string& strDescriptions)
{
    QDir(m_pDir->path()).mkpath(QStringLiteral("Dane"));
    const auto write = [this](const char* pszName, const std::string& strUtf8) {
        QVERIFY(WriteCp1250File(m_pDir->filePath(QStringLiteral("Dane/") + QString::fromLatin1(pszName)), strUtf8));
    };
    write("Nazw.frd", "Nowak\r\nWójcik\r\nŻółtowski\r\n");
    write("Imiona.frd", "{meskie}\r\nJan\r\nŁukasz\r\n{zenskie}\r\nAnna\r\n");
    write("Opis.frd", strDescriptions);
}

// Copies the three base files from a named folder of the test data into Dane unchanged, so reports
// can be compared with ones made from the same files.
void TestContactGenDlg::CopyBase(const char* pszFolder)
{
    QDir(m_pDir->path()).mkpath(QStringLiteral("Dane"));
    for (const char* pszName : { "Opis.frd", "Imiona.frd", "Nazw.frd" }) {
        const QString strName = QString::fromLatin1(pszName);
        QVERIFY(QFile::copy(QStringLiteral(MEROVIL_TEST_DATA "/") + QString::fromLatin1(pszFolder) + u'/' + strName,
            m_pDir->filePath(QStringLiteral("Dane/") + strName)));
    }
}

// A 10 ms timer polls for the dialog as the active modal widget, stops itself and hands the window
// to drive once it is visible, so drive runs inside Run's event loop. A 10 s single-shot watchdog
// closes any modal widget still open, so a stuck slot still returns. The seed reaches the program
// through SetStartOptions before Run.
int TestContactGenDlg::RunProgram(const std::function<void(CContactGenDlg&)>& drive, std::optional<std::uint32_t> nSeed)
{
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&] {
        // qobject_cast yields null for any other modal widget, such as a message box shown first,
        // so the timer keeps waiting.
        auto* pDlg = qobject_cast<CContactGenDlg*>(QApplication::activeModalWidget());
        if (pDlg && pDlg->isVisible()) {
            timer.stop();
            drive(*pDlg);
        }
    });
    timer.start();
    // Ends the window should drive not do it.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [] {
        if (QWidget* pModal = QApplication::activeModalWidget())
            pModal->close();
    });
    watchdog.start(10000);

    // The application object built in main; RunProgram depends on it being a CContactGenApp.
    auto* pApp = qobject_cast<CContactGenApp*>(QCoreApplication::instance());
    pApp->SetStartOptions({ nSeed });
    const int nExit = pApp->Run();
    // Cleared after every run so that a later RunProgram without a seed starts with none.
    pApp->SetStartOptions({});
    return nExit;
}

void TestContactGenDlg::OpenDialog()
{
    // Builds a dialog, requires InitDialog to load the base, shows it and waits until it is the
    // active window so that focus and key events reach its controls.
    m_pDlg = std::make_unique<CContactGenDlg>();
    QVERIFY(m_pDlg->InitDialog());
    m_pDlg->show();
    m_pDlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_pDlg.get()));
}

void TestContactGenDlg::LeaveLevelField() const
{
    // Focuses the level field and then another field, waiting for each change, so the level's
    // focus-loss check runs; the waits are needed because focus changes arrive through events.
    Edit("editLevel")->setFocus();
    QTRY_VERIFY(Edit("editLevel")->hasFocus());
    Edit("editSpecialStart")->setFocus();
    QTRY_VERIFY(Edit("editSpecialStart")->hasFocus());
}

void TestContactGenDlg::StartUpShowsDefaultsAndStatistics()
{
    // One description marked plec:k with levels 3 to 6 and one marked plec:m count once each under
    // K and M; with WriteBase's names this gives the statistics text compared below.
    WriteBase("@poziom:3-6 plec:k\r\nBarmanka\r\n@plec:m\r\nMechanik\r\n");
    OpenDialog();
    QVERIFY(m_boxes.empty());
    const char* const pszFields[] = { "editSpecialStart", "editSpecialEnd", "editSpecialNonlinearity",
        "editReliabilityStart", "editReliabilityEnd", "editReliabilityNonlinearity", "editLevel" };
    // In the same order as pszFields: both curves start at 1, end at 10 and have nonlinearity 2,
    // and the level starts at 1.
    const char* const pszValues[] = { "1", "10", "2", "1", "10", "2", "1" };
    for (int i = 0; i < 7; ++i)
        QCOMPARE(Edit(pszFields[i])->text(), QString::fromLatin1(pszValues[i]));
    QVERIFY(Find<QCheckBox>("checkUseChances")->isChecked());
    QCOMPARE(Find<QComboBox>("comboMode")->currentText(), QString::fromUtf8("Powiązania"));
    QCOMPARE(Find<QComboBox>("comboMode")->count(), 3);
    QCOMPARE(Find<QLabel>("staticStats")->text(),
        QString::fromUtf8("Opisów: 2\nOpisów M: 1\nOpisów K: 1\nImion M: 2\nImion K: 1\nNazwisk: 3"));
    QVERIFY(Report().isEmpty());
    QCOMPARE(m_pDlg->windowTitle(),
        QString::fromUtf8(Credits::kTitle) + QStringLiteral(" (by ") + QString::fromUtf8(Credits::kAuthorFirstName)
            + QLatin1Char(' ') + QString::fromUtf8(Credits::kAuthorSurname) + QStringLiteral(" - ")
            + QString::fromUtf8(Credits::kAuthorEmail) + QLatin1Char(')'));

    // With the default mode and level 1 the report holds exactly one contact.
    Generate();
    QCOMPARE(ContactCount(), 1);
    QVERIFY(Report().contains(QString::fromUtf8("Imię i nazwisko: ")));
    // A second report replaces the first.
    Generate();
    QCOMPARE(ContactCount(), 1);
}

void TestContactGenDlg::CountFollowsMode_data()
{
    QTest::addColumn<int>("nMode");
    QTest::addColumn<QString>("strLevel");
    QTest::addColumn<int>("nContacts");
    // Level 3 in each mode: mode 0 gives 3 × 3 = 9 contacts, while modes 1 and 2 give 3.
    QTest::newRow("connections square the level") << 0 << QStringLiteral("3") << 9;
    QTest::newRow("underworld takes the level") << 1 << QStringLiteral("3") << 3;
    QTest::newRow("a given number") << 2 << QStringLiteral("3") << 3;
}

void TestContactGenDlg::CountFollowsMode()
{
    QFETCH(int, nMode);
    QFETCH(QString, strLevel);
    QFETCH(int, nContacts);
    // Twenty descriptions are enough for even nine contacts, so the shortage marker must not
    // appear.
    WriteBase(Descriptions(20));
    OpenDialog();
    Find<QComboBox>("comboMode")->setCurrentIndex(nMode);
    Edit("editLevel")->setText(strLevel);
    Generate();
    QCOMPARE(ContactCount(), nContacts);
    QVERIFY(!Report().contains(QString::fromUtf8("ZABRAKŁO")));
    // Each report line is a line of the box, as it is copied.
    const QStringList lines = Report().split(QLatin1Char('\n'));
    // Each contact adds five lines, so the split yields 5 × nContacts + 1 parts, for example 46
    // for 9 contacts.
    QCOMPARE(lines.size(), 5 * nContacts + 1);
    QCOMPARE(lines[0], QStringLiteral("----------===[ 1 ]===----------"));
    QVERIFY(lines[1].startsWith(QString::fromUtf8("Imię i nazwisko: ")));
}

// 99999999999 squared is about 10^22, far beyond an int's 2147483647, so that count cannot be
// formed; the report instead uses all five descriptions, ends with the shortage marker, and shows
// no box.
void TestContactGenDlg::CountBeyondIntRangeAsksForAll()
{
    WriteBase(Descriptions(5));
    OpenDialog();
    // Typed and generated with Enter before the field is checked: the square does not fit an int.
    Edit("editLevel")->setFocus();
    Edit("editLevel")->setText(QStringLiteral("99999999999"));
    // Return in the field generates before the level field loses focus, so the count is made from
    // the unchecked text.
    QTest::keyClick(Edit("editLevel"), Qt::Key_Return);
    QCOMPARE(ContactCount(), 5);
    QVERIFY(Report().endsWith(QString::fromUtf8("ZABRAKŁO OPISÓW!!!")));
    QVERIFY(m_boxes.empty());
}

void TestContactGenDlg::UnreadableFieldKeepsPreviousValue()
{
    WriteBase(Descriptions(3));
    OpenDialog();
    // An unreadable field raises one warning box with the application name as its caption, takes
    // focus, and goes back to its previous value, while a report is still made.
    Edit("editSpecialEnd")->setText(QStringLiteral("abc"));
    Edit("editReliabilityStart")->setText(QStringLiteral("4"));
    m_boxes.clear();
    Generate();

    QCOMPARE(m_boxes.size(), size_t(1));
    QCOMPARE(m_boxes[0].strText, QStringLiteral("Please enter a number."));
    QCOMPARE(m_boxes[0].strCaption, QCoreApplication::applicationName());
    QVERIFY(m_boxes[0].icon == MsgBox::Icon::Warning);
    QTRY_VERIFY(Edit("editSpecialEnd")->hasFocus());
    // The report is made with the previous values, and the fields show them.
    QCOMPARE(ContactCount(), 1);
    QCOMPARE(Edit("editSpecialEnd")->text(), QStringLiteral("10"));
    QCOMPARE(Edit("editReliabilityStart")->text(), QStringLiteral("1")); // after the failed field: not read
}

void TestContactGenDlg::NumberAtStartOfFieldIsTaken()
{
    WriteBase(Descriptions(3));
    OpenDialog();
    // Each field keeps the number it starts with and drops the rest, then shows it rewritten:
    // "2.5x" gives 2.5, "-1,5,2" stops at the second comma for -1.5, ",5" gives 0.5, and "  7e0"
    // skips the spaces, reads the exponent and is written as 7.
    Edit("editSpecialStart")->setText(QStringLiteral("2.5x"));
    // A decimal comma is read as the point, in any locale, and written back as one.
    Edit("editSpecialEnd")->setText(QStringLiteral("9,75"));
    Edit("editSpecialNonlinearity")->setText(QStringLiteral("-1,5,2"));
    Edit("editReliabilityStart")->setText(QStringLiteral(",5"));
    Edit("editReliabilityEnd")->setText(QStringLiteral("  7e0"));
    m_boxes.clear();
    Generate();
    QVERIFY(m_boxes.empty());
    QCOMPARE(Edit("editSpecialStart")->text(), QStringLiteral("2.5"));
    QCOMPARE(Edit("editSpecialEnd")->text(), QStringLiteral("9.75"));
    QCOMPARE(Edit("editSpecialNonlinearity")->text(), QStringLiteral("-1.5"));
    QCOMPARE(Edit("editReliabilityStart")->text(), QStringLiteral("0.5"));
    QCOMPARE(Edit("editReliabilityEnd")->text(), QStringLiteral("7"));
}

void TestContactGenDlg::SpinStepsMoveByTenths_data()
{
    QTest::addColumn<QString>("strStart");
    QTest::addColumn<bool>("bUp");
    QTest::addColumn<int>("nSteps");
    QTest::addColumn<QString>("strEnd");
    // The rows agree with a step of 0.1 followed by rounding down to a tenth: 1.25 + 0.1 = 1.35
    // gives 1.3, 1.25 - 0.1 = 1.15 gives 1.1, -0.25 + 0.1 = -0.15 gives -0.2, and -0.25 - 0.1 =
    // -0.35 gives -0.4.
    QTest::newRow("1.25 up") << QStringLiteral("1.25") << true << 1 << QStringLiteral("1.3");
    QTest::newRow("1.25 down") << QStringLiteral("1.25") << false << 1 << QStringLiteral("1.1");
    QTest::newRow("1,25 up") << QStringLiteral("1,25") << true << 1 << QStringLiteral("1.3");
    QTest::newRow("-0.25 up") << QStringLiteral("-0.25") << true << 1 << QStringLiteral("-0.2");
    QTest::newRow("-0.25 down") << QStringLiteral("-0.25") << false << 1 << QStringLiteral("-0.4");
    QTest::newRow("ten up from 1") << QStringLiteral("1") << true << 10 << QStringLiteral("2");
    // Ten steps down from 0.5 pass through zero and end at -0.5.
    QTest::newRow("ten down from 0.5") << QStringLiteral("0.5") << false << 10 << QStringLiteral("-0.5");
}

void TestContactGenDlg::SpinStepsMoveByTenths()
{
    QFETCH(QString, strStart);
    QFETCH(bool, bUp);
    QFETCH(int, nSteps);
    QFETCH(QString, strEnd);
    WriteBase(Descriptions(3));
    OpenDialog();
    // Keys in the field and clicks on the arrows step alike.
    QLineEdit* pEdit = Edit("editSpecialNonlinearity");
    pEdit->setText(strStart);
    for (int i = 0; i < nSteps; ++i)
        QTest::keyClick(pEdit, bUp ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(pEdit->text(), strEnd);

    auto* pSpin = Find<CSpinButton>("spinReliabilityNonlinearity");
    QLineEdit* pOther = Edit("editReliabilityNonlinearity");
    pOther->setText(strStart);
    // Clicks 2 pixels below the top for the up arrow and 3 pixels above the bottom for the down
    // arrow, at the button's middle column.
    const QPoint ptArrow(pSpin->width() / 2, bUp ? 2 : pSpin->height() - 3);
    for (int i = 0; i < nSteps; ++i)
        QTest::mouseClick(pSpin, Qt::LeftButton, Qt::NoModifier, ptArrow);
    QCOMPARE(pOther->text(), strEnd);
    QVERIFY(m_boxes.empty());
}

void TestContactGenDlg::SpinStepWithLettersElsewhere()
{
    WriteBase(Descriptions(3));
    OpenDialog();
    // A step in one field still checks the other fields: the unreadable one gets its warning and
    // goes back to 10, yet the step moves editSpecialStart from 1 to 1.1.
    Edit("editReliabilityEnd")->setText(QStringLiteral("xyz"));
    m_boxes.clear();
    QTest::keyClick(Edit("editSpecialStart"), Qt::Key_Up);
    QCOMPARE(m_boxes.size(), size_t(1));
    QCOMPARE(m_boxes[0].strText, QStringLiteral("Please enter a number."));
    QCOMPARE(Edit("editSpecialStart")->text(), QStringLiteral("1.1"));
    QCOMPARE(Edit("editReliabilityEnd")->text(), QStringLiteral("10"));
}

void TestContactGenDlg::TypingRedrawsOnlyItsChart()
{
    WriteBase(Descriptions(3));
    OpenDialog();
    // Typing 2.5 into the special start field must redraw the special chart exactly as a chart
    // built directly with the curve 2.5 to 10 and nonlinearity 2, while the reliability chart
    // stays pixel-identical.
    auto* pSpecial = Find<CExpStatic>("chartSpecial");
    auto* pReliability = Find<CExpStatic>("chartReliability");
    const QImage imgReliability = Render(*pReliability);

    QLineEdit* pEdit = Edit("editSpecialStart");
    pEdit->setFocus();
    pEdit->clear();
    QTest::keyClicks(pEdit, QStringLiteral("2.5"));
    QVERIFY(m_boxes.empty());

    // A separate chart with the same size, font and curve serves as the reference, so no stored
    // image is needed.
    CExpStatic expected;
    expected.resize(pSpecial->size());
    expected.setFont(pSpecial->font());
    expected.SetCurve(2.5, 10.0, 2.0);
    QCOMPARE(Render(*pSpecial), Render(expected));
    QCOMPARE(Render(*pReliability), imgReliability);

    // An emptied field changes nothing; a lone minus sign cannot be read.
    pEdit->clear();
    QCOMPARE(Render(*pSpecial), Render(expected));
    QTest::keyClicks(pEdit, QStringLiteral("-"));
    QCOMPARE(m_boxes.size(), size_t(1));
    // The refused minus sign stays selected after the warning, and the chart keeps the last good
    // curve.
    QCOMPARE(pEdit->selectedText(), QStringLiteral("-"));
    QCOMPARE(Render(*pSpecial), Render(expected));
}

void TestContactGenDlg::LevelCheckOnFocusLoss_data()
{
    QTest::addColumn<int>("nMode");
    QTest::addColumn<QString>("strTyped");
    QTest::addColumn<QString>("strAfter");
    // In modes 0 and 1 the level runs from 1 to 10: 0 rises to 1, 11 and an overlong number fall
    // to 10, an empty field becomes the top, and a value inside the range keeps its text, leading
    // zeros included.
    QTest::newRow("zero rises to 1") << 0 << QStringLiteral("0") << QStringLiteral("1");
    QTest::newRow("empty becomes the top") << 1 << QString() << QStringLiteral("10");
    QTest::newRow("above the top") << 0 << QStringLiteral("11") << QStringLiteral("10");
    QTest::newRow("huge") << 1 << QStringLiteral("99999999999999") << QStringLiteral("10");
    QTest::newRow("inside stays") << 1 << QStringLiteral("7") << QStringLiteral("7");
    QTest::newRow("leading zeros stay") << 0 << QStringLiteral("007") << QStringLiteral("007");
}

void TestContactGenDlg::LevelCheckOnFocusLoss()
{
    QFETCH(int, nMode);
    QFETCH(QString, strTyped);
    QFETCH(QString, strAfter);
    WriteBase(Descriptions(3));
    OpenDialog();
    Find<QComboBox>("comboMode")->setCurrentIndex(nMode);
    QLineEdit* pLevel = Edit("editLevel");
    pLevel->setFocus();
    QTRY_VERIFY(pLevel->hasFocus());
    pLevel->clear();
    // The trailing "x-" must be refused by the field, which accepts digits only.
    QTest::keyClicks(pLevel, strTyped + QStringLiteral("x-"));
    QCOMPARE(pLevel->text(), strTyped); // digits only
    LeaveLevelField();
    QCOMPARE(pLevel->text(), strAfter);
}

void TestContactGenDlg::LevelSpinStopsAtRange()
{
    WriteBase(Descriptions(3));
    OpenDialog();
    QLineEdit* pLevel = Edit("editLevel");
    // Twelve presses each way from 1 stop at 10 and then at 1, so the arrow keys clamp instead of
    // wrapping.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(pLevel, Qt::Key_Up);
    QCOMPARE(pLevel->text(), QStringLiteral("10"));
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(pLevel, Qt::Key_Down);
    QCOMPARE(pLevel->text(), QStringLiteral("1"));
}

void TestContactGenDlg::ModeTwoRangeFollowsBase()
{
    // In mode 2 the top of the level range is the description count, here 120, so 500 falls to
    // 120; switching to mode 1 or 0 clamps the level to their top of 10 at once, with no focus
    // change.
    WriteBase(Descriptions(120));
    OpenDialog();
    auto* pMode = Find<QComboBox>("comboMode");
    QLineEdit* pLevel = Edit("editLevel");
    pMode->setCurrentIndex(2);
    pLevel->setText(QStringLiteral("500"));
    LeaveLevelField();
    QCOMPARE(pLevel->text(), QStringLiteral("120"));
    pMode->setCurrentIndex(1);
    QCOMPARE(pLevel->text(), QStringLiteral("10"));
    pMode->setCurrentIndex(0);
    QCOMPARE(pLevel->text(), QStringLiteral("10"));
}

void TestContactGenDlg::ModeTwoRangeIsSixteenBit()
{
    // With 40000 descriptions, mode 2's top is 32767, the largest signed 16-bit value, instead of
    // the count.
    WriteBase(Descriptions(40000));
    OpenDialog();
    Find<QComboBox>("comboMode")->setCurrentIndex(2);
    Edit("editLevel")->setText(QStringLiteral("40000"));
    LeaveLevelField();
    QCOMPARE(Edit("editLevel")->text(), QStringLiteral("32767"));
}

void TestContactGenDlg::ModeTwoWithoutDescriptions()
{
    // A base with no description entries leaves mode 2's range empty; the level first takes the
    // top, 0, and leaving the field with 0 then raises it to the bottom, 1.
    WriteBase("# nothing yet\r\n");
    OpenDialog();
    QLineEdit* pLevel = Edit("editLevel");
    // The range is 1..0: the top is checked first.
    Find<QComboBox>("comboMode")->setCurrentIndex(2);
    QCOMPARE(pLevel->text(), QStringLiteral("0"));
    pLevel->setText(QStringLiteral("0"));
    LeaveLevelField();
    QCOMPARE(pLevel->text(), QStringLiteral("1"));
}

void TestContactGenDlg::ChartClicksToggleView()
{
    WriteBase(Descriptions(3));
    OpenDialog();
    // m_nDisplayMode is read directly: the special chart starts in mode 1, a click switches it to
    // 0 while the reliability chart stays in 1, and a second click gives back the exact starting
    // image.
    auto* pSpecial = Find<CExpStatic>("chartSpecial");
    auto* pReliability = Find<CExpStatic>("chartReliability");
    const QImage imgHistogram = Render(*pSpecial);
    QCOMPARE(pSpecial->m_nDisplayMode, 1);

    QTest::mouseClick(pSpecial, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(pSpecial->m_nDisplayMode, 0);
    QCOMPARE(pReliability->m_nDisplayMode, 1);
    QVERIFY(Render(*pSpecial) != imgHistogram);

    QTest::mouseClick(pSpecial, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(pSpecial->m_nDisplayMode, 1);
    QCOMPARE(Render(*pSpecial), imgHistogram);
    QVERIFY(m_boxes.empty());
}

void TestContactGenDlg::ReloadUpdatesStatisticsOnly()
{
    // Reload must refresh only what comes from the base, the statistics and the level chart, and
    // leave the report and every option as they were set before.
    WriteBase(Descriptions(3));
    OpenDialog();
    Find<QComboBox>("comboMode")->setCurrentIndex(1);
    Edit("editLevel")->setText(QStringLiteral("2"));
    Find<QCheckBox>("checkUseChances")->setChecked(false);
    Edit("editSpecialEnd")->setText(QStringLiteral("8"));
    Generate();
    const QString strReport = Report();
    QCOMPARE(ContactCount(), 2);

    // Adds a fourth description, limited to levels 9 and 10 and marked plec:k.
    WriteBase(Descriptions(3) + "@poziom:9-10 plec:k\r\nNowa\r\n");
    Find<QPushButton>("btnReload")->click();

    QVERIFY(m_boxes.empty());
    QVERIFY(m_pDlg->isVisible());
    // Entries marked plec:n count under both M and K, so the three plec:n entries plus the new
    // plec:k one give 3 under M and 4 under K.
    QCOMPARE(Find<QLabel>("staticStats")->text(),
        QString::fromUtf8("Opisów: 4\nOpisów M: 3\nOpisów K: 4\nImion M: 2\nImion K: 1\nNazwisk: 3"));
    auto* pChart = Find<CODStatic>("chartLevels");
    CODStatic expected;
    expected.resize(pChart->size());
    expected.setFont(pChart->font());
    ContactBaseStats stats;
    // Every level holds the three plec:n entries and levels 9 and 10 the new one as well; the loop
    // fills indices 1 to 10.
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        stats.nLevelCount[nLevel] = nLevel >= 9 ? 4 : 3;
    expected.SetLevelValues(stats);
    QCOMPARE(Render(*pChart), Render(expected));

    QCOMPARE(Report(), strReport);
    QCOMPARE(Find<QComboBox>("comboMode")->currentIndex(), 1);
    QCOMPARE(Edit("editLevel")->text(), QStringLiteral("2"));
    QVERIFY(!Find<QCheckBox>("checkUseChances")->isChecked());
    QCOMPARE(Edit("editSpecialEnd")->text(), QStringLiteral("8"));
}

void TestContactGenDlg::FailedReloadKeepsDialog()
{
    // Only a failure at start-up ends the program; a reload's names the file and goes on.
    WriteBase(Descriptions(3));
    OpenDialog();
    // Removing the first-name file makes the reload fail: the box must name that file and use the
    // I/O caption and the error icon, while the dialog stays open and can still generate.
    QVERIFY(QFile::remove(m_pDir->filePath(QStringLiteral("Dane/Imiona.frd"))));
    Find<QPushButton>("btnReload")->click();
    QCOMPARE(m_boxes.size(), size_t(1));
    QVERIFY2(m_boxes[0].strText.contains(m_pDir->filePath(QStringLiteral("Dane/Imiona.frd"))),
        qPrintable(m_boxes[0].strText));
    QCOMPARE(m_boxes[0].strCaption, QString::fromUtf8("Błąd I/O"));
    QVERIFY(m_boxes[0].icon == MsgBox::Icon::Error);
    QVERIFY(m_pDlg->isVisible());
    Generate();
    QCOMPARE(ContactCount(), 1);
}

void TestContactGenDlg::EnterGeneratesEscapeEnds()
{
    WriteBase(Descriptions(3));
    OpenDialog();
    Edit("editReliabilityEnd")->setFocus();
    // Return in a field presses generate; Escape then hides the dialog and leaves its result
    // Rejected.
    QTest::keyClick(Edit("editReliabilityEnd"), Qt::Key_Return);
    QCOMPARE(ContactCount(), 1);
    QTest::keyClick(Edit("editReliabilityEnd"), Qt::Key_Escape);
    QVERIFY(!m_pDlg->isVisible());
    QCOMPARE(m_pDlg->result(), int(QDialog::Rejected));
}

void TestContactGenDlg::MissingDataEndsProgram()
{
    // No Dane in the working directory: the box, with no window shown, and the end.
    auto* pApp = qobject_cast<CContactGenApp*>(QCoreApplication::instance());
    QVERIFY(pApp);
    std::ostringstream err;
    // The old buffer returned by rdbuf is put back before any check, so a failing QVERIFY cannot
    // leave std::cerr writing into the local stream after it is destroyed.
    std::streambuf* pOldErr = std::cerr.rdbuf(err.rdbuf());
    const bool bRunOn = pApp->InitInstance();
    std::cerr.rdbuf(pOldErr);
    QVERIFY(!bRunOn);
    QCOMPARE(m_boxes.size(), size_t(1));
    QCOMPARE(m_boxes[0].strCaption, QString::fromUtf8("Błąd I/O"));
    QVERIFY(m_boxes[0].icon == MsgBox::Icon::Error);
    QVERIFY(!m_boxes[0].bOwnerVisible);

    // The box lists the places that the terminal is told of, the working
    // directory's Dane first; neither names a file of a folder that is not there.
    const QString strErr = QString::fromStdString(err.str());
    QVERIFY2(strErr.startsWith(QStringLiteral("merovil: no contact base found (")), qPrintable(strErr));
    QVERIFY2(!strErr.contains(QStringLiteral("cannot read")), qPrintable(strErr));
    // Drops the summary line, leaving one entry for each place looked in.
    QStringList places = strErr.split(u'\n', Qt::SkipEmptyParts).mid(1);
    QVERIFY(places.size() >= 3);
    QVERIFY(places[0].startsWith(QStringLiteral("  ") + QDir::currentPath() + QStringLiteral("/Dane: ")));
    const QString& strBox = m_boxes[0].strText;
    // The box opens with its own Polish line, a blank line, and then the terminal's text starting
    // at "No contact base".
    QVERIFY(
        strBox.startsWith(QString::fromUtf8("Błąd odczytu danych, aplikacja zostanie zamknięta!\n\nNo contact base")));
    for (const QString& strPlace : places)
        QVERIFY2(strBox.contains(QLatin1Char('\n') + strPlace), qPrintable(strBox));
    QVERIFY(!strBox.contains(QStringLiteral(".frd:")));
}

void TestContactGenDlg::StartUpErrorBoxIsCentred()
{
    // The real box this time, shown before the dialog ever is: it comes up
    // in the middle of the screen.
    MsgBox::SetHook(nullptr);
    QRect rcBox;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&rcBox] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (pBox && pBox->isVisible()) {
            rcBox = pBox->frameGeometry();
            pBox->accept();
        }
    });
    timer.start(10);
    QTimer::singleShot(5000, QApplication::instance(), [] {
        if (QWidget* pModal = QApplication::activeModalWidget())
            pModal->close();
    });
    auto* pApp = qobject_cast<CContactGenApp*>(QCoreApplication::instance());
    QVERIFY(!pApp->InitInstance());
    timer.stop();
    QVERIFY(rcBox.isValid());
    const QPoint ptCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The box's centre must lie within 2 pixels, by Manhattan distance, of the centre of the
    // screen's available area.
    QVERIFY2((rcBox.center() - ptCentre).manhattanLength() <= 2,
        qPrintable(QStringLiteral("box centred at %1,%2, screen at %3,%4")
                       .arg(rcBox.center().x())
                       .arg(rcBox.center().y())
                       .arg(ptCentre.x())
                       .arg(ptCentre.y())));
}

// Worked from the layout, for example: btnReload's x of 19 units gives 19 × 6 / 4 = 28.5, rounded
// to 29; editLevel's right edge at 78 + 36 = 114 units gives 171 pixels, and taking the spin's 11
// × 6 / 4 = 16.5, rounded to 17, gives the spin's x of 154 and the field's width of 37.
void TestContactGenDlg::ControlRectangles()
{
    // Worked out by hand from the layout: every edge on its own, x * 6 / 4
    // and y * 13 / 8 with halves away from zero. The combo box is one line
    // (13 units) high when closed; an up-down control takes the right end of
    // its field, as wide as its own layout, and the field gives up that room.
    const QStringList expected = DialogChecks::SortedRects({
        QStringLiteral("comboMode 9,16 162x21"), // 6, 10, 108, 13
        QStringLiteral("editLevel 117,39 37x20"), // 78, 24, 36, 12, less the spin
        QStringLiteral("spinLevel 154,39 17x20"), // 102, 24, 11, 12
        QStringLiteral("checkUseChances 9,60 162x13"), // 6, 37, 108, 8
        QStringLiteral("btnGenerate 50,78 121x20"), // 33, 48, 81, 12
        QStringLiteral("btnReload 29,78 19x20"), // 19, 48, 13, 12
        QStringLiteral("editSpecialStart 557,15 41x19"), // 371, 9, 38, 12
        QStringLiteral("spinSpecialStart 598,15 16x19"), // 397, 9, 11, 12
        QStringLiteral("editSpecialEnd 557,36 41x19"), // 371, 22, 38, 12
        QStringLiteral("spinSpecialEnd 598,36 16x19"), // 397, 22, 11, 12
        QStringLiteral("editSpecialNonlinearity 557,57 41x19"), // 371, 35, 38, 12
        QStringLiteral("spinSpecialNonlinearity 598,57 16x19"), // 397, 35, 11, 12
        QStringLiteral("editReliabilityStart 557,221 41x20"), // 371, 136, 38, 12
        QStringLiteral("spinReliabilityStart 598,221 16x20"), // 397, 135, 11, 12
        QStringLiteral("editReliabilityEnd 557,242 41x20"), // 371, 149, 38, 12
        QStringLiteral("spinReliabilityEnd 598,242 16x20"), // 397, 148, 11, 12
        QStringLiteral("editReliabilityNonlinearity 557,263 41x20"), // 371, 162, 38, 12
        QStringLiteral("spinReliabilityNonlinearity 598,263 16x20"), // 397, 162, 11, 12
        QStringLiteral("editOutput 0,107 441x303"), // 0, 66, 294, 186
        QString::fromUtf8("Opcje generowania kontaktów 0,0 441x107"), // 0, 0, 294, 66
        QString::fromUtf8("Zdolność specjalna 441,0 180x205"), // 294, 0, 120, 126
        QString::fromUtf8("Wartość początkowa: 450,18 105x13"), // 300, 11, 70, 8
        QString::fromUtf8("Wartość końcowa: 450,39 90x13"), // 300, 24, 60, 8
        QString::fromUtf8("Nieliniowość: 450,60 63x13"), // 300, 37, 42, 8
        QStringLiteral("staticStats 188,16 79x80"), // 125, 10, 53, 49
        QStringLiteral("Informacje 180,0 261x107"), // 120, 0, 174, 66
        QString::fromUtf8("Poziom/Wartość: 9,42 81x13"), // 6, 26, 54, 8
        QStringLiteral("chartLevels 279,11 153x91"), // 186, 7, 102, 56
        QStringLiteral("Opisy/poziom zdol. specjalnej 270,0 171x107"), // 180, 0, 114, 66
        QStringLiteral("chartSpecial 450,81 162x117"), // 300, 50, 108, 72
        QString::fromUtf8("Wiarygodność 441,205 180x205"), // 294, 126, 120, 126
        QStringLiteral("chartReliability 450,289 162x114"), // 300, 178, 108, 70
        QString::fromUtf8("Wartość początkowa: 450,224 105x13"), // 300, 138, 70, 8
        QString::fromUtf8("Wartość końcowa: 450,245 90x13"), // 300, 151, 60, 8
        QString::fromUtf8("Nieliniowość: 450,267 63x13"), // 300, 164, 42, 8
        QStringLiteral("btnAbout 9,78 20x20"), // 6, 48, 13, 12
    });
    // The statistics do not affect the layout; any small base lets the dialog open.
    WriteBase(Descriptions(3));
    OpenDialog();
    // 414 × 6 / 4 = 621 and 252 × 13 / 8 = 409.5, which rounds away from zero to 410.
    QCOMPARE(m_pDlg->size(), QSize(621, 410)); // 414 x 252
    // Equal minimum and maximum sizes keep the dialog at a fixed size.
    QCOMPARE(m_pDlg->minimumSize(), m_pDlg->maximumSize());
    QCOMPARE(DialogChecks::ControlRects(*m_pDlg), expected);
}

void TestContactGenDlg::TextsFit_data()
{
    QTest::addColumn<bool>("bFallback");
    QTest::newRow("preferred face") << false;
    QTest::newRow("fallback face") << true;
}

void TestContactGenDlg::TextsFit()
{
    // Runs once with the preferred face, skipping where it is not installed, and once with the
    // fallback forced; in both runs the dialog must use the face that DialogUnits picked, and
    // TextsThatDoNotFit must report nothing.
    QFETCH(bool, bFallback);
    DialogUnits::ForceFallback(bFallback);
    const QString strFamily = QFontInfo(DialogUnits::DialogFont()).family();
    if (!bFallback && strFamily != QStringLiteral("Tahoma"))
        QSKIP("no Tahoma here, neither installed nor Wine's");
    if (bFallback)
        QVERIFY(strFamily != QStringLiteral("Tahoma"));

    WriteBase(Descriptions(3));
    OpenDialog();
    QCOMPARE(QFontInfo(m_pDlg->font()).family(), strFamily);
    const QStringList failures = DialogChecks::TextsThatDoNotFit(*m_pDlg, 13);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

void TestContactGenDlg::CaptionsReadClean()
{
    // Frames drawn in pure red: none of it may show inside a caption, where
    // the options frame's top line crosses the captions of the frames that
    // overlap it, at the normal scale and at twice it.
    WriteBase(Descriptions(3));
    OpenDialog();
    // Mid is set to pure red so the frame lines can be found by colour alone.
    QPalette palette = m_pDlg->palette();
    palette.setColor(QPalette::Mid, QColor(255, 0, 0));
    m_pDlg->setPalette(palette);
    const QList<CGroupBox*> groups = m_pDlg->findChildren<CGroupBox*>();
    // Five group boxes, the same five frames that ControlRectangles places.
    QCOMPARE(groups.size(), 5);
    for (const int nScale : { 1, 2 }) {
        QImage image(m_pDlg->size() * nScale, QImage::Format_RGB32);
        // With a device pixel ratio of nScale, render draws at that multiple of the logical size,
        // so caption rectangles are scaled by nScale before the scan.
        image.setDevicePixelRatio(nScale);
        m_pDlg->render(&image);
        int nFrame = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                nFrame += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
        // Some red must have been drawn, otherwise a missing frame would pass the caption check
        // unseen.
        QVERIFY(nFrame > 0);
        for (const CGroupBox* pGroup : groups) {
            // CaptionRect is in the group's own coordinates; translating by the group's position
            // maps it into the dialog's.
            const QRect rcCaption = pGroup->CaptionRect().translated(pGroup->pos());
            QVERIFY(rcCaption.width() > 2);
            const QRect rcPixels(rcCaption.topLeft() * nScale, rcCaption.size() * nScale);
            for (int y = rcPixels.top(); y <= rcPixels.bottom(); ++y)
                for (int x = rcPixels.left(); x <= rcPixels.right(); ++x) {
                    const QColor cr = image.pixelColor(x, y);
                    // The loose bounds also count reddish pixels, not only exact (255,0,0).
                    QVERIFY2(!(cr.red() > 200 && cr.green() < 80 && cr.blue() < 80),
                        qPrintable(
                            QStringLiteral("%1 at %2,%3, scale %4").arg(pGroup->title()).arg(x).arg(y).arg(nScale)));
                }
        }
    }
}

void TestContactGenDlg::StatisticsLinesDoNotTouch()
{
    // Six lines at the font's own pitch of 13 pixels: each a band of its own.
    WriteBase("@poziom:3-6 plec:k\r\nBarmanka\r\n@plec:m\r\nMechanik\r\n");
    OpenDialog();
    auto* pStats = Find<CStaticText>("staticStats");
    // At this small count the label draws with its own font, unlike in LargeCountsShowWhole.
    QCOMPARE(pStats->DrawingFont(), pStats->font());
    const QList<int> tops = DialogChecks::InkBandTops(Render(*pStats));
    QCOMPARE(tops.size(), 6);
    // A line's tallest letter may stand a pixel higher than another line's.
    QVERIFY2(
        std::abs(tops.back() - tops.front() - 5 * 13) <= 1, qPrintable(QString::number(tops.back() - tops.front())));
}

void TestContactGenDlg::LargeCountsShowWhole()
{
    // 20,095 descriptions: "Opisów M: 20095" is wider than the label at the
    // dialog's size. What the label shows is the whole text as a far larger
    // label shows it, and the label stays clear of the bar chart's frame.
    WriteBase(Descriptions(20095));
    OpenDialog();
    auto* pStats = Find<CStaticText>("staticStats");
    QVERIFY(pStats->text().contains(QString::fromUtf8("Opisów M: 20095")));
    // The label draws with a smaller pixel size than its font when its text is too wide.
    QVERIFY(pStats->DrawingFont().pixelSize() < pStats->font().pixelSize());

    // A reference label of 400 × 200 with the same palette, font and text draws everything
    // unclipped; all its ink must fall inside the real label's rectangle, and that part must match
    // the real label pixel for pixel.
    CStaticText whole;
    whole.setPalette(pStats->palette());
    whole.setFont(pStats->DrawingFont());
    whole.setText(pStats->text());
    whole.resize(400, 200);
    const QImage imgWhole = Render(whole);
    const QImage imgShown = Render(*pStats);
    QVERIFY(!DialogChecks::HasInkOutside(imgWhole, pStats->rect()));
    QCOMPARE(imgShown, imgWhole.copy(pStats->rect()));
    QCOMPARE(DialogChecks::InkBandTops(imgShown).size(), 6);

    // The label's right edge must stay left of the group whose title begins "Opisy/", the frame
    // that holds the bar chart.
    for (const CGroupBox* pGroup : m_pDlg->findChildren<CGroupBox*>())
        if (pGroup->title().startsWith(QStringLiteral("Opisy/")))
            QVERIFY(pStats->geometry().right() < pGroup->x());
}

void TestContactGenDlg::GenerateWithoutBaseSaysSo()
{
    // Only after a failed load, which has ended the dialog; the window words
    // the error itself.
    m_pDlg = std::make_unique<CContactGenDlg>();
    // With no Dane, InitDialog fails; pressing generate on that dialog must fill the report box
    // with the error text alone.
    QVERIFY(!m_pDlg->InitDialog());
    Generate();
    QCOMPARE(Report(), QString::fromUtf8("Błąd!!!"));
}

void TestContactGenDlg::EveryByteShowsAsTheCommandLinePrintsIt()
{
    // A description with every byte a line's text can hold, the five that
    // Windows-1250 leaves without a character among them. Its ends are
    // letters: white space there would be trimmed.
    std::string strText = "<";
    // Every byte from 1 to 255 except LF, which would end the line, and 0x1A.
    for (int nByte = 1; nByte < 256; ++nByte)
        if (nByte != '\n' && nByte != 0x1A)
            strText += static_cast<char>(nByte);
    strText += ">";
    // An empty description set first, so the name files exist; Opis.frd is then overwritten.
    WriteBase(std::string());
    QFile descriptions(m_pDir->filePath(QStringLiteral("Dane/Opis.frd")));
    QVERIFY(descriptions.open(QIODevice::WriteOnly));
    // Written through QFile instead of the Windows-1250 writer, so each byte reaches the file
    // unchanged.
    descriptions.write(QByteArray::fromStdString("@poziom:1-10 plec:n\r\n" + strText + "\r\n"));
    descriptions.close();

    OpenDialog();
    // Seed 11 in both the dialog and the generator below gives the same draws, so the window's
    // text can be compared with the command line's report converted from Windows-1250.
    m_pDlg->Reseed(11);
    Find<QComboBox>("comboMode")->setCurrentIndex(1); // the level itself: one contact
    Generate();
    const auto* pBox = Find<CReadOnlyEdit>("editOutput");

    // The command line's report for the same seed, as it prints it.
    CContactGenerator generator(11);
    QVERIFY(generator.LoadBase("Dane/"));
    // Chances on and default curves, which must yield the same draws as the dialog's own defaults
    // for the two texts to match.
    generator.SetParams(true, CurveValues(), CurveValues());
    const std::string strReport = GenerateReport(generator, 1);
    QVERIFY(strReport.find(strText) != std::string::npos);
    QCOMPARE(pBox->GetText().toUtf8(), QByteArray::fromStdString(CodePage::Cp1250ToUtf8(strReport)));

    // Checked by hand against the code page: the ends of its table, two
    // Polish letters, and the replacement character for each byte it leaves out.
    const QString strShown = pBox->document()->toRawText();
    const QChar cReplacement(0xFFFD);
    QCOMPARE(strShown.count(cReplacement), 5);
    // Control characters such as U+0001 and U+007F must come through as themselves, not as
    // replacement characters.
    for (const char16_t c : { u'\u20AC', u'\u00A0', u'\u0105', u'\u0142', u'\u02D9', u'\u0001', u'\u007F' })
        QVERIFY2(strShown.contains(QChar(c)), qPrintable(QString::number(c, 16)));
    const QString strRow
        = QString::fromUtf8("\xE2\x82\xAC\xEF\xBF\xBD\xE2\x80\x9A\xEF\xBF\xBD\xE2\x80\x9E"); // 80 to 84
    QVERIFY(strShown.contains(strRow));
}

void TestContactGenDlg::SeededReportIsTheCommandLines_data()
{
    // Each row repeats the command in the comment above it: the folder, seed and curves match,
    // mode 2 with level 12 gives --count 12, and mode 0 with level 2 gives 2 × 2 = 4 for --count
    // 4; the golden file is the expected output byte for byte.
    QTest::addColumn<QByteArray>("data"); // a folder of tests/data
    QTest::addColumn<quint32>("nSeed");
    QTest::addColumn<int>("nMode");
    QTest::addColumn<QString>("strLevel");
    QTest::addColumn<QStringList>("curves"); // special start, end, nonlinearity, then reliability's
    QTest::addColumn<bool>("bUseChances");
    QTest::addColumn<QString>("strGolden"); // in tests/cli/golden
    // merovil-cli generate --data tests/data/export --seed 5 --count 12
    QTest::newRow("given number") << QByteArray("export") << 5u << 2 << QStringLiteral("12")
                                  << QString::fromLatin1("1 10 2 1 10 2").split(u' ') << true
                                  << QStringLiteral("generate-export-seed5.txt");
    // merovil-cli generate --data tests/data/worked --seed 3 --count 4 --special 3,8,1
    //     --reliability 1,10,-2 --no-chances
    QTest::newRow("level squared, curves")
        << QByteArray("worked") << 3u << 0 << QStringLiteral("2") << QString::fromLatin1("3 8 1 1 10 -2").split(u' ')
        << false << QStringLiteral("generate-worked-seed3-curves.txt");
}

void TestContactGenDlg::SeededReportIsTheCommandLines()
{
    // Runs the whole program through RunProgram with the row's seed, so the report comes from the
    // same start path a user has, then checks it both as GetText returns it and as select-all and
    // copy leave it on the clipboard.
    QFETCH(QByteArray, data);
    QFETCH(quint32, nSeed);
    QFETCH(int, nMode);
    QFETCH(QString, strLevel);
    QFETCH(QStringList, curves);
    QFETCH(bool, bUseChances);
    QFETCH(QString, strGolden);
    QFile golden(QStringLiteral(MEROVIL_TEST_DATA "/../cli/golden/") + strGolden);
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    CopyBase(data.constData());
    // Cleared first so that an earlier clipboard text cannot pass for the copy.
    QGuiApplication::clipboard()->clear();

    // As a user would: the options set, one press of the button, then
    // everything in the box selected and copied.
    QString strText;
    const int nExit = RunProgram(
        [&](CContactGenDlg& dlg) {
            const char* const pszCurveFields[] = { "editSpecialStart", "editSpecialEnd", "editSpecialNonlinearity",
                "editReliabilityStart", "editReliabilityEnd", "editReliabilityNonlinearity" };
            for (int i = 0; i < 6; ++i)
                dlg.findChild<QLineEdit*>(QString::fromLatin1(pszCurveFields[i]))->setText(curves[i]);
            dlg.findChild<QCheckBox*>(QStringLiteral("checkUseChances"))->setChecked(bUseChances);
            dlg.findChild<QComboBox*>(QStringLiteral("comboMode"))->setCurrentIndex(nMode);
            dlg.findChild<QLineEdit*>(QStringLiteral("editLevel"))->setText(strLevel);
            dlg.findChild<QPushButton*>(QStringLiteral("btnGenerate"))->click();
            auto* pBox = dlg.findChild<CReadOnlyEdit*>(QStringLiteral("editOutput"));
            // Read before the keystrokes, so both views come from the same report.
            strText = pBox->GetText();
            pBox->setFocus();
            QTest::keySequence(pBox, QKeySequence::SelectAll);
            QTest::keySequence(pBox, QKeySequence::Copy);
            // reject ends the dialog so that Run returns; an ordinary close must give exit code 0.
            dlg.reject();
        },
        nSeed);
    QCOMPARE(nExit, 0);
    QVERIFY(m_boxes.empty());

    // The report the window made, byte for byte.
    QCOMPARE(strText.toUtf8(), expected);
    // And as it leaves the box: each line end, a CR LF or a CR alone within
    // a description, one LF.
    QByteArray copied = expected;
    // CR LF is folded first, so its CR does not become a second LF.
    copied.replace("\r\n", "\n").replace('\r', '\n');
    QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), copied);
}

void TestContactGenDlg::ExitStatusTellsAFailedLoad_data()
{
    QTest::addColumn<QString>("strHow");
    QTest::addColumn<int>("nExit");
    QTest::addColumn<int>("nBoxes");
    // A plain close exits 0; a missing base at start exits 1 after one box; a failed reload shows
    // one box, yet the later close still exits 0.
    QTest::newRow("closed") << QStringLiteral("close") << 0 << 0;
    QTest::newRow("no contact base at start") << QStringLiteral("missing") << 1 << 1;
    // The window stays and is closed as usual.
    QTest::newRow("failed reload") << QStringLiteral("reload") << 0 << 1;
}

void TestContactGenDlg::ExitStatusTellsAFailedLoad()
{
    QFETCH(QString, strHow);
    QFETCH(int, nExit);
    QFETCH(int, nBoxes);
    // The "missing" row writes no base, so start-up fails before any window exists and drive never
    // runs.
    if (strHow != QStringLiteral("missing"))
        WriteBase(Descriptions(3));
    const int nRun = RunProgram([this, strHow](CContactGenDlg& dlg) {
        if (strHow == QStringLiteral("reload")) {
            QVERIFY(QFile::remove(m_pDir->filePath(QStringLiteral("Dane/Nazw.frd"))));
            dlg.findChild<QPushButton*>(QStringLiteral("btnReload"))->click();
        }
        dlg.reject();
    });
    QCOMPARE(nRun, nExit);
    QCOMPARE(m_boxes.size(), size_t(nBoxes));
}

void TestContactGenDlg::KeyboardReachesTheReport()
{
    WriteBase(Descriptions(9));
    OpenDialog();
    // Level 2 in the default mode makes 2 × 2 = 4 contacts from nine descriptions.
    Edit("editLevel")->setText(QStringLiteral("2"));
    Generate();
    QCOMPARE(ContactCount(), 4);

    // Ctrl+Shift+C copies the report whole from any control, CR LF and all.
    auto* pCombo = Find<QComboBox>("comboMode");
    pCombo->setFocus();
    QTRY_VERIFY(pCombo->hasFocus());
    QGuiApplication::clipboard()->clear();
    // Pressed on the combo box, not the report box, and it must still copy the report with its CR
    // LF intact.
    QTest::keyClick(pCombo, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString& strReport = Find<CReadOnlyEdit>("editOutput")->GetText();
    QVERIFY(strReport.contains(QStringLiteral("\r\n")));
    QCOMPARE(QGuiApplication::clipboard()->text(), strReport);

    // The menu key and Shift+F10 open the report's menu from a control
    // without a menu of its own; a field keeps its own.
    const auto menuTexts = [](const std::function<void()>& open) {
        QStringList texts;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&texts, &timer] {
            if (QWidget* pPopup = QApplication::activePopupWidget()) {
                for (const QAction* pAction : pPopup->actions())
                    texts << pAction->text().section(u'\t', 0, 0);
                timer.stop();
                pPopup->close();
            }
        });
        timer.start();
        // Given timer as its context, this single-shot is dropped if the lambda returns first.
        QTimer::singleShot(5000, &timer, [] {
            if (QWidget* pPopup = QApplication::activePopupWidget())
                pPopup->close();
        });
        // The report's menu runs its own loop; a field's pops up and returns.
        open();
        if (!QTest::qWaitFor([&timer] { return !timer.isActive(); }))
            return QStringList();
        return texts;
    };
    // Stands in for the menu key: a context-menu event with the Keyboard reason, sent straight to
    // the widget.
    const auto keyboardMenu = [](QWidget* pWidget) {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1), pWidget->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(pWidget, &event);
    };
    auto* pCheck = Find<QCheckBox>("checkUseChances");
    pCheck->setFocus();
    QTRY_VERIFY(pCheck->hasFocus());
    // The event goes to the combo box while the check box holds focus; both this and Shift+F10 on
    // the check box must open the report's menu.
    const QStringList byMenuKey = menuTexts([&] { keyboardMenu(pCombo); });
    const QStringList byShiftF10 = menuTexts([&] { QTest::keyClick(pCheck, Qt::Key_F10, Qt::ShiftModifier); });
    for (const QStringList& texts : { byMenuKey, byShiftF10 }) {
        QVERIFY2(texts.contains(QStringLiteral("Kopiuj kontakt")), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(QString::fromUtf8("Kopiuj cały raport")));
        QVERIFY(texts.contains(QStringLiteral("Zapisz raport jako...")));
    }
    // Opening the report's menu must not move focus into the report box.
    QVERIFY(!Find<CReadOnlyEdit>("editOutput")->hasFocus());

    QLineEdit* pField = Edit("editSpecialStart");
    pField->setFocus();
    QTRY_VERIFY(pField->hasFocus());
    // A line edit keeps its own standard menu, which has entries but none of the report's.
    const QStringList fieldTexts = menuTexts([&] { QTest::keyClick(pField, Qt::Key_F10, Qt::ShiftModifier); });
    QVERIFY(!fieldTexts.isEmpty());
    QVERIFY(!fieldTexts.contains(QStringLiteral("Kopiuj kontakt")));
}

void TestContactGenDlg::ReportIsMadeWhileTheWindowRuns_data()
{
    QTest::addColumn<QString>("strHow");
    // The report shows; a reload asked for meanwhile comes after it.
    QTest::newRow("made") << QStringLiteral("made");
    // Cancel in the progress: no report, nothing to copy.
    QTest::newRow("cancelled") << QStringLiteral("cancel");
    // Memory runs out on the job's thread: a message, and the window goes on.
    QTest::newRow("out of memory") << QStringLiteral("memory");
}

void TestContactGenDlg::ReportIsMadeWhileTheWindowRuns()
{
    QFETCH(QString, strHow);
    // The job calls the pause after its draw: it releases started and then waits up to 20 s on
    // proceed. A 5 ms timer waits for started and a visible progress dialog, then checks that the
    // window still paints, records the progress texts, rewrites the base and asks for a reload,
    // presses generate again, cancels in that row, and releases the job. Generate returns only
    // once the job is done.
    WriteBase(Descriptions(9));
    OpenDialog();
    Edit("editLevel")->setText(QStringLiteral("3"));
    // No delay before the progress dialog shows, so the timer can find it at once.
    m_pDlg->SetProgressDelay(0);
    // The job waits after its draw until the window has been looked at.
    QSemaphore started;
    QSemaphore proceed;
    m_pDlg->SetJobPause([&] {
        started.release();
        // If the window never releases it, the pause returns after 20 s instead of hanging the
        // run.
        if (!proceed.tryAcquire(1, 20000))
            return;
        if (strHow == QStringLiteral("memory"))
            throw std::bad_alloc();
    });
    QStringList seen;
    QTimer timer;
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, this, [&] {
        auto* pProgress = m_pDlg->findChild<QProgressDialog*>(QStringLiteral("ReportProgress"));
        if (!started.available() || !pProgress || !pProgress->isVisible())
            return;
        timer.stop();
        // The window repaints and answers while the job runs.
        QVERIFY(m_pDlg->IsGenerating());
        QVERIFY(!Render(*m_pDlg).isNull());
        // The progress label and the text of its one button, read while the job is paused.
        seen << pProgress->labelText() << pProgress->findChild<QPushButton*>()->text();
        WriteBase(Descriptions(9) + "@poziom:9-10 plec:k\r\nNowa\r\n");
        Find<QPushButton>("btnReload")->click();
        Generate(); // a second press while one is made does nothing
        if (strHow == QStringLiteral("cancel"))
            pProgress->findChild<QPushButton*>()->click();
        proceed.release();
    });
    timer.start();
    Generate();
    QVERIFY(!timer.isActive());
    QVERIFY(!m_pDlg->IsGenerating());
    QCOMPARE(seen, QStringList({ QString::fromUtf8("Generowanie raportu..."), QStringLiteral("Anuluj") }));
    QVERIFY(!m_pDlg->findChild<QProgressDialog*>(QStringLiteral("ReportProgress")));
    // The reload came once the job had ended, not while it drew from the base.
    QVERIFY(Find<QLabel>("staticStats")->text().startsWith(QString::fromUtf8("Opisów: 10\n")));

    const QString strReport = Find<CReadOnlyEdit>("editOutput")->GetText();
    if (strHow == QStringLiteral("made")) {
        QCOMPARE(ContactCount(), 9);
        QVERIFY(m_boxes.empty());
    } else {
        QVERIFY2(strReport.isEmpty(), qPrintable(strReport));
        QGuiApplication::clipboard()->clear();
        // After a cancel or a failure the whole-report shortcut copies nothing.
        QTest::keyClick(Edit("editLevel"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        if (strHow == QStringLiteral("memory")) {
            QCOMPARE(m_boxes.size(), size_t(1));
            QVERIFY2(m_boxes[0].strText.startsWith(QString::fromUtf8("Za mało pamięci na raport z 9 kontaktów")),
                qPrintable(m_boxes[0].strText));
            // The memory message suggests a command-line run with --count=9, the 3 × 3 contacts
            // asked for.
            QVERIFY(m_boxes[0].strText.contains(QStringLiteral("--count=9")));
        } else {
            QVERIFY(m_boxes.empty());
        }
    }
    // And the next report as usual.
    m_pDlg->SetJobPause({});
    Edit("editLevel")->setText(QStringLiteral("2"));
    Generate();
    QCOMPARE(ContactCount(), 4);
}

void TestContactGenDlg::TooLargeReportIsNotMade()
{
    // A small limit stands for the real one: nine contacts of some 90
    // characters each are more than 500.
    WriteBase(Descriptions(9));
    OpenDialog();
    m_pDlg->Reseed(7);
    // With the limit at 500 the nine-contact report is refused: the box stays empty and one
    // warning quotes a command that writes the same report, with seed 7, count 9 = 3 × 3 and the
    // dialog's curve values.
    m_pDlg->SetReportLimit(500);
    Edit("editLevel")->setText(QStringLiteral("3"));
    Generate();
    QVERIFY(Find<CReadOnlyEdit>("editOutput")->GetText().isEmpty());
    QCOMPARE(m_boxes.size(), size_t(1));
    // It says how large the report would be, and how to have it written to a file.
    QCOMPARE(m_boxes[0].strText,
        QString::fromUtf8("Raport miałby 1 MB, więcej niż okno pokazuje (1 MB), i nie powstał.\n\n"
                          "Zapisz go do pliku poleceniem:\nmerovil-cli generate --seed=7 --count=9 --special=1,10,2 "
                          "--reliability=1,10,2 --output raport.txt"));
    QVERIFY(m_boxes[0].icon == MsgBox::Icon::Warning);

    // Within the limit, the same report is made.
    m_pDlg->SetReportLimit(CContactGenDlg::kReportLimit);
    Generate();
    QCOMPARE(ContactCount(), 9);
}

void TestContactGenDlg::LongUnbrokenDescriptionShowsAndCopies()
{
    // A description of a megabyte without a space: laid out as it is, the
    // box would take minutes; the test only has to end.
    std::string strLong;
    // A 1 MiB run of the letters a to z repeated, with no space anywhere.
    for (int i = 0; i < 1024 * 1024; ++i)
        strLong += static_cast<char>('a' + i % 26);
    WriteBase("@poziom:1-10 plec:n\r\n" + strLong + "\r\n");
    OpenDialog();
    Find<QComboBox>("comboMode")->setCurrentIndex(1);
    Generate();
    auto* pBox = Find<CReadOnlyEdit>("editOutput");
    // The report must hold the whole description followed by CR LF.
    QVERIFY(pBox->GetText().contains(QString::fromStdString(strLong) + QStringLiteral("\r\n")));
    QVERIFY(!Render(*pBox).isNull());

    // Copied as the report is, the breaks the box shows left out.
    QGuiApplication::clipboard()->clear();
    pBox->selectAll();
    pBox->copy();
    QString strExpected = pBox->GetText();
    // The clipboard receives LF line ends, so CR LF is folded before the comparison.
    strExpected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(QGuiApplication::clipboard()->text(), strExpected);
}

int main(int argc, char** argv)
{
    // The application object must exist before any slot runs, because RunProgram and the start-up
    // tests use QCoreApplication::instance as a CContactGenApp.
    CContactGenApp app(argc, argv);
    TestContactGenDlg test;
    return QTest::qExec(&test, argc, argv);
}

#include "ContactGenDlgTest.moc"
