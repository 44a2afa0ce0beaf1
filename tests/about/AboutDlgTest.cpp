/*
 * Tests the About box and its link controls by driving them with clicks, keys, accessibility
 * actions and context menus. Each link's opener is replaced by a shell script that appends every
 * target it receives to a log file. initTestCase writes that script and points CStaticLink at it
 * once for the whole run. init and cleanup give each test a fresh, empty working directory and
 * clear the log and the script's exit and gate variables, so a test sees only its own openings.
 * Opened reads the log back, and the openFinished signal marks the moment an opener has answered;
 * colour checks compare GetTextColor with the visited and unvisited constants after that answer.
 */
#include "about/AboutDlg.h"
#include "about/StaticLink.h"
#include "qtplatform/DialogFont.h"
#include "res/Credits.h"
#include "support/DialogChecks.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <cstdlib>
#include <memory>

// The links' opener is a script that writes each target it gets into a log
// and answers as the test asks (through its environment): an exit status,
// "crash" to die of a signal, and with a gate file named, it waits for that
// file before it answers.
class TestAboutDlg final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void ClickOpensTarget_data();
    void ClickOpensTarget();
    void TargetIsFetchedOnce();
    void RightButtonDoesNothing();
    void VisitedLinkRepaintsPurple();
    void ReopenedBoxIsBlue();
    void HandCursorOverWholeRectangle();
    void ControlGeometry();
    void TextsFit_data();
    void TextsFit();
    void NoteLinesDoNotTouch();
    void LongLinksStayWhole();
    void EscapeAndOkClose();
    void OpenersAnswerDecidesTheColour_data();
    void OpenersAnswerDecidesTheColour();
    void PurpleOnlyOnceTheOpenerHasExited();
    void ClosedBoxLeavesTheOpenerRunning();
    void TooltipShowsTheTarget();
    void CopyAddress_data();
    void CopyAddress();
    void LinksReadAsLinks_data();
    void LinksReadAsLinks();
    void NothingUnnamed();

private:
    // Finds a link by object name anywhere under dlg, or returns null when no child has that name.
    static CStaticLink* Link(const QWidget& dlg, const char* pszName);
    // Two pixels in from the right edge, halfway down. For a short text this point lies past the
    // end of the text, so clicks there show that the whole control rectangle takes the click.
    static QPoint RightEdge(const QWidget* pWidget) { return QPoint(pWidget->width() - 2, pWidget->height() / 2); }
    // Every target the opener has been given, in order.
    QStringList Opened() const;
    // Clicks the link and waits for the opener's answer.
    static bool ClickAndWait(CStaticLink* pLink);

    // Holds the opener script and its log for the whole run; unlike m_pDir, it is not replaced for
    // each test.
    QTemporaryDir m_openerDir;
    // The log the script appends to. Its path is exported through MEROVIL_TEST_OPENER_LOG so that
    // every opener process inherits it.
    QString m_strLog;
    // The working directory of the current test: made in init and deleted in cleanup, after the
    // old directory has been made current again.
    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_strOldDir;
};

// Must run before any link is clicked, since the opener path and the log variable are set here
// only once for every test.
void TestAboutDlg::initTestCase()
{
    QVERIFY(m_openerDir.isValid());
    const QString strScript = m_openerDir.filePath(QStringLiteral("opener"));
    QFile script(strScript);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script logs its first argument, the target. With a gate path set, it polls every 0.02 s
    // until that file exists. The value "crash" makes it send SIGKILL to itself, so it ends by a
    // signal rather than an exit code. Otherwise it exits with the given status, or 0 when none is
    // set.
    script.write("#!/bin/sh\n"
                 "printf '%s\\n' \"$1\" >> \"$MEROVIL_TEST_OPENER_LOG\"\n"
                 "if [ -n \"$MEROVIL_TEST_OPENER_GATE\" ]; then\n"
                 "  while [ ! -e \"$MEROVIL_TEST_OPENER_GATE\" ]; do sleep 0.02; done\n"
                 "fi\n"
                 "[ \"$MEROVIL_TEST_OPENER_EXIT\" = crash ] && kill -KILL $$\n"
                 "exit \"${MEROVIL_TEST_OPENER_EXIT:-0}\"\n");
    script.close();
    // Without the owner's execute bit the script could not be started as a program.
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    CStaticLink::SetOpener(strScript);
    m_strLog = m_openerDir.filePath(QStringLiteral("opened.log"));
    // Set in this process's own environment so that every opener started later inherits it.
    qputenv("MEROVIL_TEST_OPENER_LOG", m_strLog.toLocal8Bit());
}

void TestAboutDlg::cleanupTestCase()
{
    // Restores the opener used outside the tests, so nothing after the run keeps pointing at the
    // temporary script.
    CStaticLink::SetOpener(QStringLiteral("xdg-open"));
}

// Each test runs in an empty working directory of its own, with an opener
// that opens everything at once.
void TestAboutDlg::init()
{
    // Removing the log keeps Opened empty until this test's first opening. The exit and gate
    // variables are cleared because some tests set them, and a leftover gate path would leave the
    // script waiting for a file that never appears.
    QFile::remove(m_strLog);
    qunsetenv("MEROVIL_TEST_OPENER_EXIT");
    qunsetenv("MEROVIL_TEST_OPENER_GATE");
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
    m_strOldDir = QDir::currentPath();
    // Relative targets such as the manual's file name resolve against this directory. Because it
    // starts empty, the manual is missing unless a test writes it.
    QVERIFY(QDir::setCurrent(m_pDir->path()));
}

void TestAboutDlg::cleanup()
{
    // A context menu left open by CopyAddress would otherwise stay the active popup into the next
    // test.
    if (QWidget* pPopup = QApplication::activePopupWidget())
        pPopup->close();
    // The old directory is made current before the QTemporaryDir is reset, so the directory being
    // removed is not the current one.
    QDir::setCurrent(m_strOldDir);
    m_pDir.reset();
}

QStringList TestAboutDlg::Opened() const
{
    // A missing log means nothing has been opened yet and gives an empty list. SkipEmptyParts
    // drops the empty piece after the final newline.
    QFile log(m_strLog);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool TestAboutDlg::ClickAndWait(CStaticLink* pLink)
{
    // The spy exists before the click, so an answer given during the click itself is still caught.
    // The function returns false only when no answer arrives within 10 s.
    QSignalSpy spy(pLink, &CStaticLink::openFinished);
    QTest::mouseClick(pLink, Qt::LeftButton, Qt::NoModifier, RightEdge(pLink));
    return !spy.isEmpty() || spy.wait(10000);
}

CStaticLink* TestAboutDlg::Link(const QWidget& dlg, const char* pszName)
{
    return dlg.findChild<CStaticLink*>(QString::fromLatin1(pszName));
}

void TestAboutDlg::ClickOpensTarget_data()
{
    // strPreset is the target passed to the constructor. bFilePresent first writes the file named
    // by strText into the working directory. A strExpected of "FILE" means the absolute path of
    // that written file.
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QString>("strPreset");
    QTest::addColumn<bool>("bFilePresent");
    QTest::addColumn<QString>("strExpected"); // empty: nothing opened, the link stays blue

    QTest::newRow("website") << QStringLiteral("https://example.org/") << QString() << false
                             << QStringLiteral("https://example.org/");
    // A relative name with no such file in the empty working directory: the click is refused and
    // nothing is logged.
    QTest::newRow("manual missing") << QStringLiteral("opis.html") << QString() << false << QString();
    QTest::newRow("manual present") << QStringLiteral("opis.html") << QString() << true << QStringLiteral("FILE");
    QTest::newRow("no target at all") << QString() << QString() << false << QString();
    // A target given at construction wins over the text shown.
    QTest::newRow("preset target") << QStringLiteral("shown") << QStringLiteral("http://preset.example.org/") << false
                                   << QStringLiteral("http://preset.example.org/");
    // A name that merely looks like a command is a missing file, nothing more.
    QTest::newRow("not a command") << QStringLiteral("opis.html; rm -rf ~") << QString() << false << QString();
}

void TestAboutDlg::ClickOpensTarget()
{
    QFETCH(QString, strText);
    QFETCH(QString, strPreset);
    QFETCH(bool, bFilePresent);
    QFETCH(QString, strExpected);

    QString strFile;
    if (bFilePresent) {
        strFile = QDir::current().absoluteFilePath(strText);
        QFile file(strFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
    }
    // The expected target for the present manual is the absolute path of the file just written,
    // which depends on the directory init chose.
    if (strExpected == QStringLiteral("FILE"))
        strExpected = strFile;

    QWidget parent;
    CStaticLink link(&parent, strPreset);
    link.setText(strText);
    // 300 pixels wide, so RightEdge lands at x 298, far past any of the short texts.
    link.setGeometry(0, 0, 300, 13);
    QCOMPARE(link.GetTextColor(), CStaticLink::s_crUnvisited);

    QSignalSpy spy(&link, &CStaticLink::openFinished);
    QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier, RightEdge(&link));

    if (strExpected.isEmpty()) {
        // Refused before any opener ran: the answer is already there (a
        // beep), or, with nothing to open, there is none at all.
        QCOMPARE(spy.size(), strText.isEmpty() ? 0 : 1);
        if (!spy.isEmpty())
            QCOMPARE(spy.front().front().toBool(), false);
        QVERIFY(Opened().isEmpty());
        QCOMPARE(link.GetTextColor(), CStaticLink::s_crUnvisited);
    } else {
        // The opener runs as a separate process, so its answer may need the event loop to arrive.
        QVERIFY(!spy.isEmpty() || spy.wait(10000));
        // Exactly one log entry: one click starts the opener once.
        QCOMPARE(Opened(), QStringList { strExpected });
        QCOMPARE(link.GetTextColor(), CStaticLink::s_crVisited);
    }
}

void TestAboutDlg::TargetIsFetchedOnce()
{
    QWidget parent;
    // Built without a preset, so the link takes its target from its text at the first click. The
    // second click still opens the first address even though the text has changed since.
    CStaticLink link(&parent);
    link.setText(QStringLiteral("https://first.example.org/"));
    link.resize(200, 13);
    QVERIFY(ClickAndWait(&link));
    link.setText(QStringLiteral("https://second.example.org/"));
    QVERIFY(ClickAndWait(&link));
    // A visited link opens again and stays purple.
    QCOMPARE(Opened(),
        QStringList({ QStringLiteral("https://first.example.org/"), QStringLiteral("https://first.example.org/") }));
    QCOMPARE(link.GetTextColor(), CStaticLink::s_crVisited);
}

void TestAboutDlg::RightButtonDoesNothing()
{
    CAboutDlg dlg;
    CStaticLink* pLink = Link(dlg, "linkAuthor");
    QVERIFY(pLink);
    QSignalSpy spy(pLink, &CStaticLink::openFinished);
    // Counting the application's QProcess children before and after the clicks shows whether a
    // click started an opener.
    const auto nProcesses = QCoreApplication::instance()->findChildren<QProcess*>().size();
    // With no position given, QTest clicks the centre of the link.
    QTest::mouseClick(pLink, Qt::RightButton);
    QTest::mouseClick(pLink, Qt::MiddleButton);
    // No opener was started, and there is no answer.
    QCOMPARE(QCoreApplication::instance()->findChildren<QProcess*>().size(), nProcesses);
    QVERIFY(spy.isEmpty());
    QCOMPARE(pLink->GetTextColor(), CStaticLink::s_crUnvisited);
}

namespace
{
// Compares only the RGB bits and ignores alpha, so a grab with any alpha value still matches. It
// counts every matching pixel in the image, not one continuous run.
int CountPixels(const QImage& image, QRgb rgb)
{
    int nCount = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            nCount += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF) ? 1 : 0;
    return nCount;
}
}

void TestAboutDlg::VisitedLinkRepaintsPurple()
{
    CAboutDlg dlg;
    CStaticLink* pLink = Link(dlg, "linkWebsite");
    QVERIFY(pLink);
    // The exact colours the link is expected to paint; the grab must contain them unblended.
    const QRgb rgbBlue = qRgb(0, 0, 255);
    const QRgb rgbPurple = qRgb(128, 0, 128);

    // The underline is a run of exact link colour at least as long as the text.
    const QImage before = pLink->grab().toImage();
    // Subtracting 2 allows a pixel or two of slack at the ends of the underline.
    QVERIFY(CountPixels(before, rgbBlue) >= pLink->fontMetrics().horizontalAdvance(pLink->text()) - 2);
    QCOMPARE(CountPixels(before, rgbPurple), 0);

    QVERIFY(ClickAndWait(pLink));
    const QImage after = pLink->grab().toImage();
    // No blue left after the answer means the colour change reached every pixel the link paints.
    QCOMPARE(CountPixels(after, rgbBlue), 0);
    QVERIFY(CountPixels(after, rgbPurple) >= pLink->fontMetrics().horizontalAdvance(pLink->text()) - 2);
}

// Visited state belongs to each link object. Once the first box is destroyed, the links of a new
// box start unvisited and have not yet taken a target from their text.
void TestAboutDlg::ReopenedBoxIsBlue()
{
    {
        CAboutDlg dlg;
        for (const char* pszName : { "linkAuthor", "linkCoauthor", "linkWebsite" })
            QVERIFY(ClickAndWait(Link(dlg, pszName)));
        QCOMPARE(Link(dlg, "linkAuthor")->GetTextColor(), CStaticLink::s_crVisited);
    }
    CAboutDlg dlg;
    for (const char* pszName : { "linkAuthor", "linkCoauthor", "linkWebsite", "linkManual" }) {
        CStaticLink* pLink = Link(dlg, pszName);
        QVERIFY(pLink);
        QCOMPARE(pLink->GetTextColor(), CStaticLink::s_crUnvisited);
    }
    // The links that open their text have not taken it yet.
    QVERIFY(Link(dlg, "linkWebsite")->GetLink().isEmpty());
    QVERIFY(Link(dlg, "linkManual")->GetLink().isEmpty());
}

void TestAboutDlg::HandCursorOverWholeRectangle()
{
    CAboutDlg dlg;
    // The co-author's text is shorter than its control: aim past its end.
    CStaticLink* pLink = Link(dlg, "linkCoauthor");
    QVERIFY(pLink);
    // Text width in pixels. Requiring it to end more than 4 pixels short of the control width
    // guarantees that RightEdge, at width minus 2, lies on empty space.
    const int nTextEnd = pLink->fontMetrics().horizontalAdvance(pLink->text());
    QVERIFY(nTextEnd < pLink->width() - 4);
    // RightEdge is in the link's own coordinates; adding the link's top-left corner moves the
    // point into the dialog's coordinates for childAt.
    const QPoint pt = pLink->geometry().topLeft() + RightEdge(pLink);
    QCOMPARE(dlg.childAt(pt), pLink);
    QCOMPARE(pLink->cursor().shape(), Qt::PointingHandCursor);

    // One cursor for the whole process.
    QVERIFY(CStaticLink::LinkCursor());
    // Two calls return the same pointer, so the links share one cursor rather than each holding
    // its own.
    QCOMPARE(CStaticLink::LinkCursor(), CStaticLink::LinkCursor());

    // And the empty part takes the click too.
    QVERIFY(ClickAndWait(pLink));
    // Exactly one opening, from the single click on the empty part of the control.
    QCOMPARE(Opened().size(), 1);
}

// Worked example for labelTitle (37, 5, 151, 8). Left is 37*6/4 = 55.5, rounded to 56; right is
// (37+151)*6/4 = 282, so the width is 282-56 = 226. Top is 5*13/8 = 8.125, rounded to 8; bottom is
// 13*13/8 = 21.125, rounded to 21, so the height is 13.
void TestAboutDlg::ControlGeometry()
{
    // Pixel rectangles worked out by hand from the dialog-unit layout: each
    // edge on its own, x * 6 / 4 and y * 13 / 8 with halves away from zero.
    // The icon takes the size of its picture.
    const QStringList expected = DialogChecks::SortedRects({
        QStringLiteral("iconApp 15,31 32x32"), // 10, 19
        QStringLiteral("labelTitle 56,8 226x13"), // 37, 5, 151, 8
        QStringLiteral("buttonOk 162,138 83x23"), // 108, 85, 55, 14
        QStringLiteral("linkAuthor 141,28 188x13"), // 94, 17, 125, 8
        QStringLiteral("linkCoauthor 140,41 258x13"), // 93, 25, 172, 8
        QStringLiteral("linkWebsite 141,54 132x13"), // 94, 33, 88, 8
        QStringLiteral("labelAuthor 56,28 81x13"), // 37, 17, 54, 8
        QStringLiteral("labelCoauthor 56,41 72x13"), // 37, 25, 48, 8
        QStringLiteral("labelWebsite 56,54 81x13"), // 37, 33, 54, 8
        QStringLiteral("labelNote 11,73 387x42"), // 7, 45, 258, 26
        QStringLiteral("labelManual 11,117 259x13"), // 7, 72, 173, 8
        QStringLiteral("linkManual 273,117 45x13"), // 182, 72, 30, 8
    });
    CAboutDlg dlg;
    // Equal minimum and maximum sizes mean the box cannot be resized.
    QCOMPARE(dlg.size(), QSize(408, 167));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("O programie..."));
    QCOMPARE(DialogChecks::ControlRects(dlg), expected);
}

// One row per dialog font: the preferred face, skipped where it is not available, and the fallback
// face forced through DialogUnits.
void TestAboutDlg::TextsFit_data()
{
    QTest::addColumn<bool>("bFallback");
    QTest::newRow("preferred face") << false;
    QTest::newRow("fallback face") << true;
}

void TestAboutDlg::TextsFit()
{
    QFETCH(bool, bFallback);
    DialogUnits::ForceFallback(bFallback);
    // The scope guard turns the forced fallback off even when a check returns early, so later
    // tests get the normal font.
    const auto restore = qScopeGuard([] { DialogUnits::ForceFallback(false); });
    const QString strFamily = QFontInfo(DialogUnits::DialogFont()).family();
    // The preferred row is only meaningful when the font query actually resolves to that face; the
    // fallback row must resolve to another face.
    if (!bFallback && strFamily != QStringLiteral("Tahoma"))
        QSKIP("no Tahoma here, neither installed nor Wine's");
    if (bFallback)
        QVERIFY(strFamily != QStringLiteral("Tahoma"));

    CAboutDlg dlg;
    QCOMPARE(QFontInfo(dlg.font()).family(), strFamily);
    // 13 matches the height of the one-line controls in ControlGeometry.
    const QStringList failures = DialogChecks::TextsThatDoNotFit(dlg, 13);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
    // Links grow to the right for a longer text, but never past the margin.
    for (const QLabel* pLabel : dlg.findChildren<QLabel*>())
        QVERIFY2(pLabel->geometry().right() < 408 - 10, qPrintable(pLabel->objectName()));
}

void TestAboutDlg::NoteLinesDoNotTouch()
{
    // Three lines at the font's own pitch: blank rows between them.
    CAboutDlg dlg;
    QLabel* pNote = dlg.findChild<QLabel*>(QStringLiteral("labelNote"));
    QVERIFY(pNote);
    // One ink band per line of the note. With a 13-pixel pitch, the first and third tops are about
    // 26 apart; for example, tops 2, 15 and 28 give exactly 26.
    const QList<int> tops = DialogChecks::InkBandTops(pNote->grab().toImage().convertToFormat(QImage::Format_RGB32));
    QCOMPARE(tops.size(), 3);
    // A line's tallest letter may stand a pixel higher than another line's.
    QVERIFY2(std::abs(tops[2] - tops[0] - 2 * 13) <= 1, qPrintable(QString::number(tops[2] - tops[0])));
}

void TestAboutDlg::LongLinksStayWhole()
{
    // Every text fits its control and every control stays inside the box.
    CAboutDlg dlg;
    for (const QLabel* pLabel : dlg.findChildren<QLabel*>()) {
        // Word-wrapped text is skipped because its single-line width says nothing about whether it
        // fits; the note is checked through heightForWidth below.
        if (pLabel->text().isEmpty() || pLabel->wordWrap())
            continue;
        QVERIFY2(
            pLabel->fontMetrics().horizontalAdvance(pLabel->text()) <= pLabel->width(), qPrintable(pLabel->text()));
        QVERIFY2(dlg.rect().contains(pLabel->geometry()), qPrintable(pLabel->text()));
    }
    // A link that had to grow keeps its place and height.
    const CStaticLink* pAuthor = Link(dlg, "linkAuthor");
    // The position and height come from ControlGeometry; only the width may exceed its 188 pixels.
    QCOMPARE(pAuthor->pos(), QPoint(141, 28));
    QCOMPARE(pAuthor->height(), 13);
    QVERIFY(pAuthor->width() >= 188);
    // The wrapped note fits its height.
    const QLabel* pNote = dlg.findChild<QLabel*>(QStringLiteral("labelNote"));
    QVERIFY(pNote->heightForWidth(pNote->width()) <= pNote->height());
}

void TestAboutDlg::EscapeAndOkClose()
{
    // The first timer fires once DoModal's loop is running, because the key or click must reach a
    // box that is already shown. The 5 s timer ends the loop with 99, which fails the comparison
    // instead of hanging the test.
    for (const bool bEscape : { true, false }) {
        CAboutDlg dlg;
        QTimer::singleShot(0, &dlg, [&dlg, bEscape] {
            if (bEscape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("buttonOk")), Qt::LeftButton);
        });
        // Ends the box should the key or the click not do it.
        QTimer::singleShot(5000, &dlg, [&dlg] { dlg.done(99); });
        const int nResult = dlg.DoModal();
        // Escape rejects the box and the OK button accepts it.
        QCOMPARE(nResult, bEscape ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }
}

// answer is placed in MEROVIL_TEST_OPENER_EXIT. An empty answer instead points the opener at a
// file that does not exist, and even that failed start must be answered with false.
void TestAboutDlg::OpenersAnswerDecidesTheColour_data()
{
    QTest::addColumn<QByteArray>("answer"); // what the opener does
    QTest::addColumn<bool>("bOpened");
    QTest::newRow("exit 0") << QByteArray("0") << true;
    // xdg-open's "no method available for opening".
    QTest::newRow("exit 3") << QByteArray("3") << false;
    QTest::newRow("exit 1") << QByteArray("1") << false;
    QTest::newRow("killed") << QByteArray("crash") << false;
    QTest::newRow("no opener at all") << QByteArray() << false;
}

void TestAboutDlg::OpenersAnswerDecidesTheColour()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, bOpened);
    if (answer.isEmpty())
        CStaticLink::SetOpener(m_openerDir.filePath(QStringLiteral("no-such-opener")));
    else
        qputenv("MEROVIL_TEST_OPENER_EXIT", answer);

    CAboutDlg dlg;
    CStaticLink* pLink = Link(dlg, "linkWebsite");
    QSignalSpy spy(pLink, &CStaticLink::openFinished);
    QTest::mouseClick(pLink, Qt::LeftButton);
    const bool bAnswered = !spy.isEmpty() || spy.wait(10000);
    // The real script is restored before any check, because a failing check returns at once and
    // the missing path would otherwise remain for later tests.
    CStaticLink::SetOpener(m_openerDir.filePath(QStringLiteral("opener")));
    QVERIFY(bAnswered);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.front().front().toBool(), bOpened);
    QCOMPARE(pLink->GetTextColor(), bOpened ? CStaticLink::s_crVisited : CStaticLink::s_crUnvisited);
    // The opener has gone, and so has its process object.
    QTRY_VERIFY(QCoreApplication::instance()->findChildren<QProcess*>().isEmpty());
}

void TestAboutDlg::PurpleOnlyOnceTheOpenerHasExited()
{
    // The gate lives in the per-test directory, so it does not exist until the test creates it.
    const QString strGate = m_pDir->filePath(QStringLiteral("gate"));
    qputenv("MEROVIL_TEST_OPENER_GATE", strGate.toLocal8Bit());
    CAboutDlg dlg;
    CStaticLink* pLink = Link(dlg, "linkWebsite");
    QSignalSpy spy(pLink, &CStaticLink::openFinished);
    QTest::mouseClick(pLink, Qt::LeftButton);

    // The click has returned and the window goes on while the opener runs.
    QTRY_COMPARE(Opened().size(), 1);
    // Delivers pending events, so an answer that came too early would show up in the spy.
    QCoreApplication::processEvents();
    QVERIFY(spy.isEmpty());
    QCOMPARE(pLink->GetTextColor(), CStaticLink::s_crUnvisited);

    // Creating the gate file releases the script, which then exits 0 because init cleared the exit
    // variable.
    QVERIFY(QFile(strGate).open(QIODevice::WriteOnly));
    QVERIFY(spy.wait(10000));
    QCOMPARE(pLink->GetTextColor(), CStaticLink::s_crVisited);
}

void TestAboutDlg::ClosedBoxLeavesTheOpenerRunning()
{
    const QString strGate = m_pDir->filePath(QStringLiteral("gate"));
    qputenv("MEROVIL_TEST_OPENER_GATE", strGate.toLocal8Bit());
    // Exit 3 makes the late answer a failure, and the box is destroyed while the script is still
    // waiting on the gate.
    qputenv("MEROVIL_TEST_OPENER_EXIT", "3");
    {
        CAboutDlg dlg;
        QTest::mouseClick(Link(dlg, "linkWebsite"), Qt::LeftButton);
        QTRY_COMPARE(Opened().size(), 1);
    }
    // The answer comes after the link has gone: nobody is told, nothing breaks.
    QVERIFY(QFile(strGate).open(QIODevice::WriteOnly));
    // Once released, the script ends and its process object goes too, although no link is left to
    // hear the answer.
    QTRY_VERIFY(QCoreApplication::instance()->findChildren<QProcess*>().isEmpty());
}

void TestAboutDlg::TooltipShowsTheTarget()
{
    CAboutDlg dlg;
    // The box is shown so that mapToGlobal gives real screen positions for the help events.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const struct
    {
        const char* pszName;
        QString strTarget;
    } cases[] = {
        { "linkAuthor", QStringLiteral("mailto:") + QString::fromUtf8(Credits::kAuthorEmail) },
        { "linkCoauthor", QStringLiteral("mailto:") + QString::fromUtf8(Credits::kCoauthorEmail) },
        { "linkWebsite", QString::fromUtf8(Credits::kWebsite) },
        // The manual in the working directory, even before it is there.
        { "linkManual", QDir::current().absoluteFilePath(QString::fromUtf8(Credits::kManualFile)) },
    };
    for (const auto& c : cases) {
        CStaticLink* pLink = Link(dlg, c.pszName);
        // A tooltip event at point 2,2 inside the link, sent directly so no hover delay is
        // involved.
        QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), pLink->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(pLink, &event);
        QCOMPARE(QToolTip::text(), c.strTarget);
        // Hiding the tooltip means the next link's check reads its own text.
        QToolTip::hideText();
    }
}

void TestAboutDlg::CopyAddress_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("strCopied");
    // A mail address without its "mailto:", ready for any mail form.
    QTest::newRow("author") << QByteArray("linkAuthor") << QString::fromUtf8(Credits::kAuthorEmail);
    QTest::newRow("co-author") << QByteArray("linkCoauthor") << QString::fromUtf8(Credits::kCoauthorEmail);
    QTest::newRow("website") << QByteArray("linkWebsite") << QString::fromUtf8(Credits::kWebsite);
    QTest::newRow("manual") << QByteArray("linkManual") << QStringLiteral("MANUAL");
}

void TestAboutDlg::CopyAddress()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, strCopied);
    // The manual is copied as its absolute path in the per-test working directory, which is only
    // current once init has run.
    if (strCopied == QStringLiteral("MANUAL"))
        strCopied = QDir::current().absoluteFilePath(QString::fromUtf8(Credits::kManualFile));
    // Clearing the clipboard first ensures the text compared below was copied by this test.
    QGuiApplication::clipboard()->clear();

    CAboutDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CStaticLink* pLink = Link(dlg, name.constData());
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), pLink->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(pLink, &event);
    // The menu must be shown without blocking, since the test finds it as the active popup right
    // after sendEvent returns; cleanup closes it.
    auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(pMenu);
    QCOMPARE(pMenu->actions().size(), 1);
    QCOMPARE(pMenu->actions().front()->text(), QString::fromUtf8("Kopiuj adres"));
    pMenu->actions().front()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), strCopied);
    // Copying opens nothing.
    QVERIFY(Opened().isEmpty());
    QCOMPARE(pLink->GetTextColor(), CStaticLink::s_crUnvisited);
}

void TestAboutDlg::LinksReadAsLinks_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("strName");
    QTest::addColumn<QString>("strTarget");
    QTest::addColumn<QString>("strLabel");
    // Each row holds the object name, the accessible name, the described target and the text of
    // the label that labels the link.
    QTest::newRow("author") << QByteArray("linkAuthor") << QString::fromStdString(Credits::AuthorLine())
                            << QStringLiteral("mailto:") + QString::fromUtf8(Credits::kAuthorEmail)
                            << QStringLiteral("Autor programu:");
    QTest::newRow("co-author") << QByteArray("linkCoauthor") << QString::fromStdString(Credits::CoauthorLine())
                               << QStringLiteral("mailto:") + QString::fromUtf8(Credits::kCoauthorEmail)
                               << QString::fromUtf8("Pomysł i dane:");
    QTest::newRow("website") << QByteArray("linkWebsite") << QStringLiteral("https://example.org/")
                             << QStringLiteral("https://example.org/") << QStringLiteral("Vantablok:");
    QTest::newRow("manual") << QByteArray("linkManual") << QStringLiteral("opis.html") << QStringLiteral("opis.html")
                            << QString::fromUtf8("Szczegółowy opis funkcji programu znajdziesz w pliku:");
}

void TestAboutDlg::LinksReadAsLinks()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, strName);
    QFETCH(QString, strTarget);
    QFETCH(QString, strLabel);
    CAboutDlg dlg;
    CStaticLink* pLink = Link(dlg, name.constData());
    QVERIFY(pLink);
    QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pLink);
    QVERIFY(pInterface);
    QCOMPARE(pInterface->role(), QAccessible::Link);
    QCOMPARE(pInterface->text(QAccessible::Name), strName);
    // The target is told before any click has fetched it; the mail links are made with theirs.
    QCOMPARE(pInterface->text(QAccessible::Description), strTarget);
    // Only the mail links carry their target from construction; the others read it from their text
    // at the first click. For example, the website row does not start with mailto:, so GetLink
    // must still be empty.
    QCOMPARE(pLink->GetLink().isEmpty(), !strTarget.startsWith(QStringLiteral("mailto:")));
    const auto labels = pInterface->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0].first->text(QAccessible::Name), strLabel);

    // Pressing is clicking: the target opens and the link turns purple.
    const bool bManual = name == "linkManual";
    // The manual opens only when its file exists, so an empty one is created in the working
    // directory.
    if (bManual) {
        QFile file(QStringLiteral("opis.html"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QAccessibleActionInterface* pActions = pInterface->actionInterface();
    QVERIFY(pActions);
    QCOMPARE(pActions->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
    QSignalSpy spy(pLink, &CStaticLink::openFinished);
    pActions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!spy.isEmpty() || spy.wait(10000));
    // The manual is logged as its absolute path in the working directory, while the other targets
    // are logged unchanged.
    const QString strExpected = bManual ? QDir::current().absoluteFilePath(strTarget) : strTarget;
    QCOMPARE(Opened(), QStringList { strExpected });
    QCOMPARE(pLink->GetTextColor(), CStaticLink::s_crVisited);
}

namespace
{
// Everything under pInterface that a screen reader would present without a name.
void CollectUnnamed(QAccessibleInterface* pInterface, QStringList& unnamed)
{
    // Depth first: each child is checked, then its own children. The entry is the child's object
    // name, or "?" when it has no QObject, followed by its role number.
    for (int i = 0; i < pInterface->childCount(); ++i) {
        QAccessibleInterface* pChild = pInterface->child(i);
        if (pChild->text(QAccessible::Name).isEmpty())
            unnamed << (pChild->object() ? pChild->object()->objectName() : QStringLiteral("?"))
                    + QStringLiteral(" role ") + QString::number(pChild->role());
        CollectUnnamed(pChild, unnamed);
    }
}
}

void TestAboutDlg::NothingUnnamed()
{
    CAboutDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QAccessibleInterface* pBox = QAccessible::queryAccessibleInterface(&dlg);
    QVERIFY(pBox);
    QCOMPARE(pBox->text(QAccessible::Name), QStringLiteral("O programie..."));
    // 12 direct children, the twelve controls listed in ControlGeometry.
    QCOMPARE(pBox->childCount(), 12);
    QStringList unnamed;
    CollectUnnamed(pBox, unnamed);
    QCOMPARE(unnamed, QStringList());
}

QTEST_MAIN(TestAboutDlg)
#include "AboutDlgTest.moc"
