#include "about/AboutDlg.h"
#include "about/StaticLink.h"
#include "qtplatform/DialogFont.h"
#include "res/Credits.h"
#include "support/DialogChecks.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <memory>

// Every URL the links hand to the desktop lands here instead of opening.
class TestAboutDlg final : public QObject
{
    Q_OBJECT

public slots:
    void OnOpenUrl(const QUrl& url) { m_urls.append(url); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void ClickOpensTarget_data();
    void ClickOpensTarget();
    void TargetIsFetchedOnce();
    void RightButtonDoesNothing();
    void AutoDeleteOnlyWhenAsked();
    void VisitedLinkRepaintsPurple();
    void ReopenedBoxIsBlue();
    void HandCursorOverWholeRectangle();
    void ControlGeometry();
    void TextsFit_data();
    void TextsFit();
    void NoteLinesDoNotTouch();
    void LongLinksStayWhole();
    void EscapeAndOkClose();

private:
    static CStaticLink* Link(const QWidget& dlg, int nId);
    static QPoint RightEdge(const QWidget* pWidget) { return QPoint(pWidget->width() - 2, pWidget->height() / 2); }

    static inline const QStringList s_schemes
        = { QStringLiteral("mailto"), QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file") };
    QList<QUrl> m_urls;
    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_strOldDir;
};

void TestAboutDlg::initTestCase()
{
    for (const QString& strScheme : s_schemes)
        QDesktopServices::setUrlHandler(strScheme, this, "OnOpenUrl");
}

void TestAboutDlg::cleanupTestCase()
{
    for (const QString& strScheme : s_schemes)
        QDesktopServices::unsetUrlHandler(strScheme);
}

// Each test runs in an empty working directory of its own.
void TestAboutDlg::init()
{
    m_urls.clear();
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
    m_strOldDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_pDir->path()));
}

void TestAboutDlg::cleanup()
{
    QDir::setCurrent(m_strOldDir);
    m_pDir.reset();
}

CStaticLink* TestAboutDlg::Link(const QWidget& dlg, int nId)
{
    for (CStaticLink* pLink : dlg.findChildren<CStaticLink*>())
        if (pLink->GetDlgCtrlID() == nId)
            return pLink;
    return nullptr;
}

void TestAboutDlg::ClickOpensTarget_data()
{
    QTest::addColumn<int>("nId");
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QString>("strPreset");
    QTest::addColumn<bool>("bFilePresent");
    QTest::addColumn<QString>("strExpected"); // empty: nothing opened, the link stays blue

    const QString strAuthorMail = QStringLiteral("mailto:") + QString::fromUtf8(Credits::kAuthorEmail);
    const QString strCoauthorMail = QStringLiteral("mailto:") + QString::fromUtf8(Credits::kCoauthorEmail);
    const QString strShown = QString::fromStdString(Credits::AuthorLine());
    // The string table wins over the text shown.
    QTest::newRow("author") << 1047 << strShown << QString() << false << strAuthorMail;
    QTest::newRow("co-author") << 1048 << QStringLiteral("x") << QString() << false << strCoauthorMail;
    QTest::newRow("website") << 1049 << QStringLiteral("https://example.org/") << QString() << false
                             << QStringLiteral("https://example.org/");
    QTest::newRow("manual missing") << 1050 << QStringLiteral("opis.html") << QString() << false << QString();
    QTest::newRow("manual present") << 1050 << QStringLiteral("opis.html") << QString() << true
                                    << QStringLiteral("FILE");
    QTest::newRow("no target at all") << -1 << QString() << QString() << false << QString();
    QTest::newRow("preset target") << 1049 << QStringLiteral("shown") << QStringLiteral("http://preset.example.org/")
                                   << false << QStringLiteral("http://preset.example.org/");
    // A name that merely looks like a command is a missing file, nothing more.
    QTest::newRow("not a command") << -1 << QStringLiteral("opis.html; rm -rf ~") << QString() << false << QString();
}

void TestAboutDlg::ClickOpensTarget()
{
    QFETCH(int, nId);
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
    if (strExpected == QStringLiteral("FILE"))
        strExpected = QUrl::fromLocalFile(strFile).toString();

    QWidget parent;
    CStaticLink link(&parent, nId, strPreset);
    link.setText(strText);
    link.setGeometry(0, 0, 300, 13);
    QCOMPARE(link.GetTextColor(), CStaticLink::s_crUnvisited);

    QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier, RightEdge(&link));

    if (strExpected.isEmpty()) {
        QVERIFY(m_urls.isEmpty());
        QCOMPARE(link.GetTextColor(), CStaticLink::s_crUnvisited);
    } else {
        QCOMPARE(m_urls.size(), 1);
        QCOMPARE(m_urls.front().toString(), strExpected);
        QCOMPARE(link.GetTextColor(), CStaticLink::s_crVisited);
    }
}

void TestAboutDlg::TargetIsFetchedOnce()
{
    QWidget parent;
    CStaticLink link(&parent, -1);
    link.setText(QStringLiteral("https://first.example.org/"));
    link.resize(200, 13);
    QTest::mouseClick(&link, Qt::LeftButton);
    link.setText(QStringLiteral("https://second.example.org/"));
    QTest::mouseClick(&link, Qt::LeftButton);
    // A visited link opens again and stays purple.
    QCOMPARE(m_urls.size(), 2);
    QCOMPARE(m_urls.at(1), QUrl(QStringLiteral("https://first.example.org/")));
    QCOMPARE(link.GetTextColor(), CStaticLink::s_crVisited);
}

void TestAboutDlg::RightButtonDoesNothing()
{
    CAboutDlg dlg;
    CStaticLink* pLink = Link(dlg, 1047);
    QVERIFY(pLink);
    QTest::mouseClick(pLink, Qt::RightButton);
    QTest::mouseClick(pLink, Qt::MiddleButton);
    QVERIFY(m_urls.isEmpty());
    QCOMPARE(pLink->GetTextColor(), CStaticLink::s_crUnvisited);
}

void TestAboutDlg::AutoDeleteOnlyWhenAsked()
{
    QWidget parent;
    QPointer<CStaticLink> pOwned = new CStaticLink(&parent, -1, QString(), true);
    CStaticLink member(&parent, -1);
    pOwned->close();
    member.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(pOwned.isNull());
    QVERIFY(!member.IsAutoDelete());
    QCOMPARE(member.parentWidget(), &parent);
}

namespace
{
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
    CStaticLink* pLink = Link(dlg, 1049);
    QVERIFY(pLink);
    const QRgb rgbBlue = qRgb(0, 0, 255);
    const QRgb rgbPurple = qRgb(128, 0, 128);

    // The underline is a run of exact link colour at least as long as the text.
    const QImage before = pLink->grab().toImage();
    QVERIFY(CountPixels(before, rgbBlue) >= pLink->fontMetrics().horizontalAdvance(pLink->text()) - 2);
    QCOMPARE(CountPixels(before, rgbPurple), 0);

    QTest::mouseClick(pLink, Qt::LeftButton);
    const QImage after = pLink->grab().toImage();
    QCOMPARE(CountPixels(after, rgbBlue), 0);
    QVERIFY(CountPixels(after, rgbPurple) >= pLink->fontMetrics().horizontalAdvance(pLink->text()) - 2);
}

void TestAboutDlg::ReopenedBoxIsBlue()
{
    {
        CAboutDlg dlg;
        for (int nId : { 1047, 1048, 1049 })
            QTest::mouseClick(Link(dlg, nId), Qt::LeftButton);
        QCOMPARE(Link(dlg, 1047)->GetTextColor(), CStaticLink::s_crVisited);
    }
    CAboutDlg dlg;
    for (int nId : { 1047, 1048, 1049, 1050 }) {
        CStaticLink* pLink = Link(dlg, nId);
        QVERIFY(pLink);
        QCOMPARE(pLink->GetTextColor(), CStaticLink::s_crUnvisited);
        QVERIFY(pLink->GetLink().isEmpty());
    }
}

void TestAboutDlg::HandCursorOverWholeRectangle()
{
    CAboutDlg dlg;
    // The co-author's text is shorter than its control: aim past its end.
    CStaticLink* pLink = Link(dlg, 1048);
    QVERIFY(pLink);
    const int nTextEnd = pLink->fontMetrics().horizontalAdvance(pLink->text());
    QVERIFY(nTextEnd < pLink->width() - 4);
    const QPoint pt = pLink->geometry().topLeft() + RightEdge(pLink);
    QCOMPARE(dlg.childAt(pt), pLink);
    QCOMPARE(pLink->cursor().shape(), Qt::PointingHandCursor);

    // One cursor for the whole process.
    QVERIFY(CStaticLink::LinkCursor());
    QCOMPARE(CStaticLink::LinkCursor(), CStaticLink::LinkCursor());

    // And the empty part takes the click too.
    QTest::mouseClick(pLink, Qt::LeftButton, Qt::NoModifier, RightEdge(pLink));
    QCOMPARE(m_urls.size(), 1);
}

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
    QCOMPARE(dlg.size(), QSize(408, 167));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("O programie..."));
    QCOMPARE(DialogChecks::ControlRects(dlg), expected);
}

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
    const auto restore = qScopeGuard([] { DialogUnits::ForceFallback(false); });
    const QString strFamily = QFontInfo(DialogUnits::DialogFont()).family();
    if (!bFallback && strFamily != QStringLiteral("Tahoma"))
        QSKIP("no Tahoma here, neither installed nor Wine's");
    if (bFallback)
        QVERIFY(strFamily != QStringLiteral("Tahoma"));

    CAboutDlg dlg;
    QCOMPARE(QFontInfo(dlg.font()).family(), strFamily);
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
        if (pLabel->text().isEmpty() || pLabel->wordWrap())
            continue;
        QVERIFY2(
            pLabel->fontMetrics().horizontalAdvance(pLabel->text()) <= pLabel->width(), qPrintable(pLabel->text()));
        QVERIFY2(dlg.rect().contains(pLabel->geometry()), qPrintable(pLabel->text()));
    }
    // A link that had to grow keeps its place and height.
    const CStaticLink* pAuthor = Link(dlg, 1047);
    QCOMPARE(pAuthor->pos(), QPoint(141, 28));
    QCOMPARE(pAuthor->height(), 13);
    QVERIFY(pAuthor->width() >= 188);
    // The wrapped note fits its height.
    const QLabel* pNote = dlg.findChild<QLabel*>(QStringLiteral("labelNote"));
    QVERIFY(pNote->heightForWidth(pNote->width()) <= pNote->height());
}

void TestAboutDlg::EscapeAndOkClose()
{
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
        QCOMPARE(nResult, bEscape ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }
}

QTEST_MAIN(TestAboutDlg)
#include "AboutDlgTest.moc"
