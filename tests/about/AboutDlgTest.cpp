#include "about/AboutDlg.h"
#include "about/StaticLink.h"
#include "res/Credits.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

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
    void ControlGeometry_data();
    void ControlGeometry();
    void LongLinksStayWhole();
    void EscapeAndOkClose();
    void LinksReadAsLinks_data();
    void LinksReadAsLinks();
    void NothingUnnamed();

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

void TestAboutDlg::ControlGeometry_data()
{
    // Pixel rectangles worked out by hand from the dialog-unit layout
    // (x * 6 / 4, y * 13 / 8, halves away from zero).
    QTest::addColumn<QString>("strName");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("icon") << QStringLiteral("iconApp") << QRect(15, 31, 32, 32);
    QTest::newRow("title") << QStringLiteral("labelTitle") << QRect(56, 8, 227, 13);
    QTest::newRow("ok") << QStringLiteral("buttonOk") << QRect(162, 138, 83, 23);
    QTest::newRow("co-author") << QStringLiteral("linkCoauthor") << QRect(140, 41, 258, 13);
    QTest::newRow("manual link") << QStringLiteral("linkManual") << QRect(273, 117, 45, 13);
    QTest::newRow("pomysl") << QStringLiteral("labelCoauthor") << QRect(56, 41, 72, 13);
    QTest::newRow("note") << QStringLiteral("labelNote") << QRect(11, 73, 387, 42);
    QTest::newRow("manual text") << QStringLiteral("labelManual") << QRect(11, 117, 260, 13);
}

void TestAboutDlg::ControlGeometry()
{
    QFETCH(QString, strName);
    QFETCH(QRect, rect);
    CAboutDlg dlg;
    QCOMPARE(dlg.size(), QSize(408, 167));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("O programie..."));
    const QWidget* pControl = dlg.findChild<QWidget*>(strName);
    QVERIFY(pControl);
    QCOMPARE(pControl->geometry(), rect);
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

void TestAboutDlg::LinksReadAsLinks_data()
{
    QTest::addColumn<int>("nId");
    QTest::addColumn<QString>("strName");
    QTest::addColumn<QString>("strTarget");
    QTest::addColumn<QString>("strLabel");
    QTest::newRow("author") << 1047 << QString::fromStdString(Credits::AuthorLine())
                            << QStringLiteral("mailto:") + QString::fromUtf8(Credits::kAuthorEmail)
                            << QStringLiteral("Autor programu:");
    QTest::newRow("co-author") << 1048 << QString::fromStdString(Credits::CoauthorLine())
                               << QStringLiteral("mailto:") + QString::fromUtf8(Credits::kCoauthorEmail)
                               << QString::fromUtf8("Pomysł i dane:");
    QTest::newRow("website") << 1049 << QStringLiteral("https://example.org/") << QStringLiteral("https://example.org/")
                             << QStringLiteral("Vantablok:");
    QTest::newRow("manual") << 1050 << QStringLiteral("opis.html") << QStringLiteral("opis.html")
                            << QString::fromUtf8("Szczegółowy opis funkcji programu znajdziesz w pliku:");
}

void TestAboutDlg::LinksReadAsLinks()
{
    QFETCH(int, nId);
    QFETCH(QString, strName);
    QFETCH(QString, strTarget);
    QFETCH(QString, strLabel);
    CAboutDlg dlg;
    CStaticLink* pLink = Link(dlg, nId);
    QVERIFY(pLink);
    QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pLink);
    QVERIFY(pInterface);
    QCOMPARE(pInterface->role(), QAccessible::Link);
    QCOMPARE(pInterface->text(QAccessible::Name), strName);
    // The target is told before any click has fetched it.
    QCOMPARE(pInterface->text(QAccessible::Description), strTarget);
    QVERIFY(pLink->GetLink().isEmpty());
    const auto labels = pInterface->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0].first->text(QAccessible::Name), strLabel);

    // Pressing is clicking: the target opens and the link turns purple.
    if (nId == 1050) {
        QFile file(QStringLiteral("opis.html"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QAccessibleActionInterface* pActions = pInterface->actionInterface();
    QVERIFY(pActions);
    QCOMPARE(pActions->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
    pActions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_urls.size(), 1);
    const QUrl expected
        = nId == 1050 ? QUrl::fromLocalFile(QDir::current().absoluteFilePath(strTarget)) : QUrl(strTarget);
    QCOMPARE(m_urls.front(), expected);
    QCOMPARE(pLink->GetTextColor(), CStaticLink::s_crVisited);
}

namespace
{
// Everything under pInterface that a screen reader would present without a name.
void CollectUnnamed(QAccessibleInterface* pInterface, QStringList& unnamed)
{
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
    QCOMPARE(pBox->childCount(), 12);
    QStringList unnamed;
    CollectUnnamed(pBox, unnamed);
    QCOMPARE(unnamed, QStringList());
}

QTEST_MAIN(TestAboutDlg)
#include "AboutDlgTest.moc"
