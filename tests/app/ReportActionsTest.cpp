/*
 * Drives a real contact generator dialog over a throwaway contact base to check the actions the
 * report box adds: copying one contact or the whole report as Markdown, saving in each format, and
 * printing cards. Each test starts in a fresh temporary folder that is also the current directory.
 * It writes the three base files under Dane, opens the dialog and, when asked, generates a report
 * by typing a count. Message boxes go through a hook into a list, so a test can check what would
 * have been shown without a modal window. The save and question prompts are replaced through the
 * actions' own hooks.
 */
#include "app/ReportActions.h"
#include "app/CardPrinter.h"
#include "app/ContactGenDlg.h"
#include "qtplatform/MsgBox.h"
#include "qtplatform/ReadOnlyEdit.h"
#include "support/Cp1250File.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// Every description fits every level and is always taken; two lines of the
// texts are long enough to wrap in the box.
std::string Descriptions(int nCount)
{
    std::string strText;
    // Every third description, counting from the first (i = 0, 3, 6 ...), gets the long tail with
    // the ampersand and angle brackets, which the Markdown test needs escaped.
    for (int i = 0; i < nCount; ++i)
        strText += "@poziom:1-10\r\nOpis numer " + std::to_string(i)
            + (i % 3 == 0 ? " & <coś> dłuższego, co w polu raportu zawija się w drugi wiersz tekstu." : ".") + "\r\n";
    return strText;
}

QString ReadAll(const QString& strPath)
{
    QFile file(strPath);
    // An unreadable file gives an empty string, which then fails the comparison it feeds rather
    // than stopping the test at this point.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

class TestReportActions final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void MenuAddsToQtsItemsAndNeedsAReport();
    void CopyContactTakesTheOneUnderTheMouseOrCursor();
    void CopyReportAsMarkdown();
    void SaveWritesEveryFormat();
    void SavedNotesAreReplacedOnlyWhenConfirmed();
    void SaveFailureIsShown();
    void ShortcutsSaveAndPrint();
    void CardsAreLaidOutWholeInReadingOrder();
    void PrintsEveryCardToPdf();

private:
    void Open(int nDescriptions, int nCount);
    // The report box is looked up by object name on each call, so it is found again after the
    // dialog is recreated.
    CReadOnlyEdit* Edit() const { return m_pDlg->findChild<CReadOnlyEdit*>(QStringLiteral("editOutput")); }
    CReportActions* Actions() const { return m_pDlg->findChild<CReportActions*>(); }
    // The menu a right click at the document position shows.
    std::unique_ptr<QMenu> MenuAt(int nDocumentPosition) const;
    // The entry is cut from GetText, the form with two-character line ends, and the copy tests
    // compare the clipboard against it.
    QString Entry(int nContact) const;

    // Owns the temporary folder; deleting it removes every file a test wrote.
    std::unique_ptr<QTemporaryDir> m_pDir;
    std::unique_ptr<CContactGenDlg> m_pDlg;
    // The text of each message box the hook caught, in the order they were shown.
    QStringList m_boxes;
    // The working directory from before init, put back in cleanup before the temporary folder
    // goes.
    QString m_strOldDir;
};

void TestReportActions::init()
{
    m_strOldDir = QDir::currentPath();
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
    // Made current so that anything resolved relative to the working directory lands in the
    // throwaway folder.
    QVERIFY(QDir::setCurrent(m_pDir->path()));
    m_boxes.clear();
    // Only the text is kept here; the caption and icon are dropped.
    MsgBox::SetHook([this](QWidget*, const QString& strText, const QString&, MsgBox::Icon) { m_boxes << strText; });
}

void TestReportActions::cleanup()
{
    // The dialog is destroyed first, while the hook is still set and the folder still exists, so
    // anything it shows or writes while closing is caught or lands in the folder.
    m_pDlg.reset();
    MsgBox::SetHook(nullptr);
    QDir::setCurrent(m_strOldDir);
    // The current directory is restored before the temporary folder is deleted, so the process
    // never stands in a removed folder.
    m_pDir.reset();
}

void TestReportActions::Open(int nDescriptions, int nCount)
{
    // The base files are written from UTF-8 literals by WriteCp1250File into the Dane subfolder of
    // the temporary folder.
    QDir(m_pDir->path()).mkpath(QStringLiteral("Dane"));
    const auto write = [this](const char* pszName, const std::string& strUtf8) {
        QVERIFY(WriteCp1250File(m_pDir->filePath(QStringLiteral("Dane/") + QString::fromLatin1(pszName)), strUtf8));
    };
    // A minimal base of two surnames and one first name per group; the tests vary only the number
    // of descriptions and contacts.
    write("Nazw.frd", "Nowak\r\nWójcik\r\n");
    write("Imiona.frd", "{meskie}\r\nJan\r\n{zenskie}\r\nAnna\r\n");
    write("Opis.frd", Descriptions(nDescriptions));
    m_pDlg = std::make_unique<CContactGenDlg>();
    QVERIFY(m_pDlg->InitDialog());
    m_pDlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pDlg.get()));
    // With nCount 0 the dialog is left without a report, the state in which the report actions
    // must be disabled.
    if (nCount > 0) {
        // "Konkretna liczba": the count as typed.
        m_pDlg->findChild<QComboBox*>(QStringLiteral("comboMode"))->setCurrentIndex(2);
        auto* pLevel = m_pDlg->findChild<QLineEdit*>(QStringLiteral("editLevel"));
        pLevel->setText(QString::number(nCount));
        m_pDlg->findChild<QPushButton*>(QStringLiteral("btnGenerate"))->click();
    }
}

std::unique_ptr<QMenu> TestReportActions::MenuAt(int nDocumentPosition) const
{
    QTextCursor cursor(Edit()->document());
    // The cursor only turns a document position into a point on screen. The centre of its
    // rectangle is where the simulated right click lands, and false marks the menu as opened by
    // mouse rather than by keyboard.
    cursor.setPosition(nDocumentPosition);
    return Edit()->CreateContextMenu(Edit()->cursorRect(cursor).center(), false);
}

QString TestReportActions::Entry(int nContact) const
{
    // From the contact's header to the empty line after its text.
    const QString& strText = Edit()->GetText();
    // The ten characters before "===[ n ]" are the dashes that open the header line, as in
    // "----------===[ 2 ]===----------", so nStart is the first character of that line.
    const qsizetype nStart = strText.indexOf(QStringLiteral("===[ %1 ]").arg(nContact)) - 10;
    // Adding 2 keeps only the first CRLF of the blank-line pair. The entry therefore ends with its
    // last text line's line end and without the empty line, which the asserts on contact 2 below
    // require.
    const qsizetype nEnd = strText.indexOf(QStringLiteral("\r\n\r\n"), nStart) + 2;
    return strText.mid(nStart, nEnd - nStart);
}

void TestReportActions::MenuAddsToQtsItemsAndNeedsAReport()
{
    Open(5, 0);
    // The four actions the report box adds, in the order their texts are compared.
    const QList<QAction*> ours = { Actions()->CopyContactAction(), Actions()->CopyMarkdownAction(),
        Actions()->SaveAction(), Actions()->PrintAction() };
    QStringList texts;
    for (QAction* pAction : ours)
        texts << pAction->text();
    QCOMPARE(texts,
        QStringList({ QStringLiteral("Kopiuj kontakt"), QStringLiteral("Kopiuj raport jako Markdown"),
            QStringLiteral("Zapisz raport jako..."), QStringLiteral("Drukuj...") }));
    // Standard key sequences, so the platform's own Save and Print keys apply.
    QCOMPARE(Actions()->SaveAction()->shortcut(), QKeySequence(QKeySequence::Save));
    QCOMPARE(Actions()->PrintAction()->shortcut(), QKeySequence(QKeySequence::Print));

    // The first pass runs with no report and the second with three contacts, so the same items are
    // seen disabled and then enabled.
    for (const int nCount : { 0, 3 }) {
        if (nCount > 0) {
            m_pDlg->findChild<QComboBox*>(QStringLiteral("comboMode"))->setCurrentIndex(2);
            m_pDlg->findChild<QLineEdit*>(QStringLiteral("editLevel"))->setText(QStringLiteral("3"));
            m_pDlg->findChild<QPushButton*>(QStringLiteral("btnGenerate"))->click();
        }
        const std::unique_ptr<QMenu> pMenu = MenuAt(0);
        const QList<QAction*> actions = pMenu->actions();
        // Qt's own items come first and stay.
        QStringList names;
        for (const QAction* pAction : actions)
            names << pAction->objectName();
        QVERIFY(names.indexOf(QStringLiteral("edit-copy")) >= 0);
        QVERIFY(names.indexOf(QStringLiteral("select-all")) >= 0);
        // Our first action must come after Qt's select-all item, so Qt's own items keep their
        // places ahead of ours.
        QVERIFY(actions.indexOf(ours.front()) > names.indexOf(QStringLiteral("select-all")));
        for (QAction* pAction : ours) {
            QVERIFY(actions.contains(pAction));
            QCOMPARE(pAction->isEnabled(), nCount > 0);
        }
    }
}

void TestReportActions::CopyContactTakesTheOneUnderTheMouseOrCursor()
{
    Open(9, 6);
    // toPlainText has one character per line end, unlike GetText, so indexes into it are valid
    // document positions.
    const QString strShown = Edit()->toPlainText(); // one character per document position
    for (const int nContact : { 1, 4, 6 }) {
        // Anywhere in the entry: its header, its text, its empty last line.
        const qsizetype nHeader = strShown.indexOf(QStringLiteral("===[ %1 ]").arg(nContact));
        // "-===[" matches at the last opening dash of the next header, nine characters into that
        // line. Stepping back twelve from it lands three characters before the line starts, still
        // inside this contact's entry.
        const qsizetype nNext = strShown.indexOf(QStringLiteral("-===[ %1 ]").arg(nContact + 1));
        // The last contact has no next header, so the document's last character is used instead.
        for (const qsizetype nPosition : { nHeader, nHeader + 60, nNext < 0 ? strShown.size() - 1 : nNext - 12 }) {
            // The clipboard is cleared first, so a copy that did nothing cannot pass on the
            // previous round's text.
            QGuiApplication::clipboard()->clear();
            // Opening the menu is what picks the contact. The action is triggered afterwards and
            // copies the entry found at the menu's position.
            const std::unique_ptr<QMenu> pMenu = MenuAt(static_cast<int>(nPosition));
            QVERIFY(Actions()->CopyContactAction()->isEnabled());
            Actions()->CopyContactAction()->trigger();
            QCOMPARE(QGuiApplication::clipboard()->text(), Entry(nContact));
        }
    }
    QVERIFY(Entry(2).startsWith(QStringLiteral("----------===[ 2 ]===----------\r\nImi")));
    QVERIFY(Entry(2).endsWith(QStringLiteral("\r\n")) && !Entry(2).endsWith(QStringLiteral("\r\n\r\n")));

    // Opened by keyboard: the contact at the cursor.
    QTextCursor cursor(Edit()->document());
    cursor.setPosition(static_cast<int>(strShown.indexOf(QStringLiteral("===[ 5 ]")) + 40));
    Edit()->setTextCursor(cursor);
    // true marks the menu as opened by keyboard. The point is then ignored, and the contact comes
    // from the text cursor placed 40 characters past contact 5's header marker.
    const std::unique_ptr<QMenu> pMenu = Edit()->CreateContextMenu(QPoint(0, 0), true);
    Actions()->CopyContactAction()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), Entry(5));
}

void TestReportActions::CopyReportAsMarkdown()
{
    Open(4, 4);
    Actions()->CopyMarkdownAction()->trigger();
    const QString strMarkdown = QGuiApplication::clipboard()->text();
    // Four contacts give four "## " headings. The first may open the text with no newline before
    // it, so it is counted separately.
    QCOMPARE(strMarkdown.count(QStringLiteral("\n## ")) + (strMarkdown.startsWith(QStringLiteral("## ")) ? 1 : 0), 4);
    // The Markdown escapes, the report does not.
    QVERIFY(strMarkdown.contains(QString::fromUtf8("\\& \\<coś\\>")));
    QVERIFY(Edit()->GetText().contains(QString::fromUtf8("& <coś>")));
}

void TestReportActions::SaveWritesEveryFormat()
{
    Open(7, 5);
    const struct
    {
        CReportActions::Format format;
        const char* pszName;
    } cases[] = {
        { CReportActions::Format::Text, "raport.txt" },
        { CReportActions::Format::Markdown, "raport.md" },
        { CReportActions::Format::Json, "raport.json" },
        { CReportActions::Format::Csv, "raport.csv" },
        { CReportActions::Format::Foundry, "foundry.json" },
        { CReportActions::Format::Html, "karty.html" },
    };
    // The filters are only counted here: seven, one more than the six formats saved below.
    QCOMPARE(CReportActions::Filters().size(), 7);
    for (const auto& c : cases) {
        const QString strPath = m_pDir->filePath(QString::fromLatin1(c.pszName));
        QString strError;
        // Starts true so the test sees Save clear it for a fresh path.
        bool bNotesExist = true;
        // strError carries the reason for a failed save into the failure message.
        QVERIFY2(Actions()->Save(strPath, c.format, false, strError, bNotesExist), qPrintable(strError));
        QVERIFY(!bNotesExist);
    }
    // The text is the report as shown, in UTF-8.
    QCOMPARE(ReadAll(m_pDir->filePath(QStringLiteral("raport.txt"))), Edit()->GetText());
    // The Markdown file must equal exactly what the copy action puts on the clipboard.
    Actions()->CopyMarkdownAction()->trigger();
    QCOMPARE(ReadAll(m_pDir->filePath(QStringLiteral("raport.md"))), QGuiApplication::clipboard()->text());
    const QJsonArray contacts
        = QJsonDocument::fromJson(ReadAll(m_pDir->filePath(QStringLiteral("raport.json"))).toUtf8()).array();
    QCOMPARE(contacts.size(), 5);
    // Six CRLFs for five contacts, one line more than there are contacts.
    QCOMPARE(ReadAll(m_pDir->filePath(QStringLiteral("raport.csv"))).count(QStringLiteral("\r\n")), 6);
    const QJsonObject journal
        = QJsonDocument::fromJson(ReadAll(m_pDir->filePath(QStringLiteral("foundry.json"))).toUtf8()).object();
    QCOMPARE(journal.value(QStringLiteral("name")).toString(), QStringLiteral("Kontakty"));
    const QJsonArray pages = journal.value(QStringLiteral("pages")).toArray();
    QCOMPARE(pages.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QJsonObject contact = contacts[i].toObject();
        // The journal pages follow the order of the JSON contacts, each named "first name
        // surname".
        QCOMPARE(pages[i].toObject().value(QStringLiteral("name")).toString(),
            contact.value(QStringLiteral("firstName")).toString() + QLatin1Char(' ')
                + contact.value(QStringLiteral("surname")).toString());
    }
    // The HTML file holds one card article per contact.
    QCOMPARE(
        ReadAll(m_pDir->filePath(QStringLiteral("karty.html"))).count(QStringLiteral("<article class=\"card\">")), 5);
}

void TestReportActions::SavedNotesAreReplacedOnlyWhenConfirmed()
{
    Open(3, 3);
    const QString strFolder = m_pDir->filePath(QStringLiteral("notatki"));
    QStringList questions;
    bool bAnswer = false;
    // The first hook replaces the save dialog: it sets the Obsidian folder format through its out
    // parameter and returns the folder. The second answers the replace question and records the
    // question's text.
    Actions()->SetHooks(
        [&](CReportActions::Format& format) {
            format = CReportActions::Format::Obsidian;
            return strFolder;
        },
        [&](const QString& strQuestion) {
            questions << strQuestion;
            return bAnswer;
        });
    Actions()->SaveAction()->trigger();
    // A first save into a new folder asks nothing.
    QCOMPARE(QDir(strFolder).entryList(QDir::Files).size(), 4); // three notes and the index
    QVERIFY(questions.isEmpty());

    // The first file by name is overwritten with hand-written text, to look like notes the user
    // changed.
    const QString strNote = strFolder + QLatin1Char('/') + QDir(strFolder).entryList(QDir::Files).constFirst();
    QFile file(strNote);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("moje notatki");
    file.close();
    // bAnswer is still false, so the question is answered no.
    Actions()->SaveAction()->trigger(); // declined: kept
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions.constFirst().contains(strFolder));
    QCOMPARE(ReadAll(strNote), QStringLiteral("moje notatki"));
    // Once the answer is yes, the same save overwrites the file with a generated note, which
    // begins with front matter.
    bAnswer = true;
    Actions()->SaveAction()->trigger();
    QVERIFY(ReadAll(strNote).startsWith(QStringLiteral("---\ntags: [kontakt]\n")));
    // Neither declining nor replacing shows a message box.
    QVERIFY(m_boxes.isEmpty());
}

void TestReportActions::SaveFailureIsShown()
{
    Open(3, 2);
    // The brak folder is never created, so opening the file fails with ENOENT.
    const QString strPath = m_pDir->filePath(QStringLiteral("brak/raport.txt"));
    Actions()->SetHooks(
        [&](CReportActions::Format& format) {
            format = CReportActions::Format::Text;
            return strPath;
        },
        {});
    Actions()->SaveAction()->trigger();
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(m_boxes.constFirst().contains(strPath));
    // The system's words, in the user's language.
    QVERIFY(m_boxes.constFirst().contains(QString::fromLocal8Bit(std::strerror(ENOENT))));
}

void TestReportActions::ShortcutsSaveAndPrint()
{
    Open(3, 2);
    m_pDlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_pDlg.get()));
    // Both actions sit on the dialog itself, so their shortcuts work while focus is in a child
    // field.
    QVERIFY(m_pDlg->actions().contains(Actions()->SaveAction()));
    QVERIFY(m_pDlg->actions().contains(Actions()->PrintAction()));
    int nChosen = 0;
    Actions()->SetHooks(
        [&](CReportActions::Format&) {
            ++nChosen;
            // An empty path counts as cancelled: nothing is written and no box appears.
            return QString(); // cancelled
        },
        {});
    // Ctrl+S is sent to the level field, away from the report box, and still reaches the Save
    // action.
    QTest::keyClick(m_pDlg->findChild<QLineEdit*>(QStringLiteral("editLevel")), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(nChosen, 1);
    QVERIFY(m_boxes.isEmpty());
}

void TestReportActions::CardsAreLaidOutWholeInReadingOrder()
{
    // Two to a row, a row as high as its higher card; a row that does not fit moves on whole.
    const std::vector<double> heights = { 30, 50, 40, 20, 60, 10, 45, 45, 120 };
    // The page is 210 by 150, the gap is 5, and the fourth argument 20 shows only in the first
    // page's top. Each card is (210 - 5) / 2 = 102.5 wide, and the right column starts at 102.5 +
    // 5 = 107.5. Cards 30 and 50 sit at 20; cards 40 and 20 sit at 20 + 50 + 5 = 75. Cards 60 and
    // 10 would run from 120 to 180, past 150, so they open page 1 at 0. Cards 45 and 45 sit at 60
    // + 5 = 65. Card 120 would end at 235, so it goes alone to page 2.
    const std::vector<CCardPrinter::Placement> placements = CCardPrinter::Layout(heights, QSizeF(210, 150), 5, 20);
    QCOMPARE(placements.size(), heights.size());
    const std::vector<int> pages = { 0, 0, 0, 0, 1, 1, 1, 1, 2 };
    const std::vector<double> tops = { 20, 20, 75, 75, 0, 0, 65, 65, 0 };
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const CCardPrinter::Placement& placement = placements[i];
        QCOMPARE(placement.nPage, pages[i]);
        QCOMPARE(placement.rect.top(), tops[i]);
        QCOMPARE(placement.rect.height(), heights[i]);
        // Even indexes are left cards and odd ones right; the lone ninth card sits on the left.
        QCOMPARE(placement.rect.left(), i % 2 == 0 ? 0.0 : 107.5);
        QCOMPARE(placement.rect.width(), 102.5);
        QVERIFY(placement.rect.bottom() <= 150);
    }
}

void TestReportActions::PrintsEveryCardToPdf()
{
    // Forty contacts drawn from sixty descriptions fill several A4 pages.
    Open(60, 40);
    const QString strPdf = m_pDir->filePath(QStringLiteral("karty.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(strPdf);
    QVERIFY(Actions()->Print(printer));
    // More than 1000 bytes is taken as a PDF with content in it.
    QVERIFY(QFile(strPdf).size() > 1000);

    // Each card whole on one page, where pdftotext can read them back.
    const QString strPdfToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without pdftotext, only the file's existence and size are checked.
    if (strPdfToText.isEmpty())
        QSKIP("no pdftotext (Debian package poppler-utils) to read the pages back");
    QStringList pages;
    for (int nPage = 1;; ++nPage) {
        QProcess process;
        // Pages are read one at a time. -raw keeps the text in content order, and "-" writes it to
        // standard output.
        process.start(strPdfToText,
            { QStringLiteral("-f"), QString::number(nPage), QStringLiteral("-l"), QString::number(nPage),
                QStringLiteral("-raw"), strPdf, QStringLiteral("-") });
        QVERIFY(process.waitForFinished());
        // simplified joins a card's wrapped lines, so texts can be matched across line breaks.
        const QString strPage = QString::fromUtf8(process.readAllStandardOutput()).simplified();
        // Past the last page pdftotext fails or prints nothing, and that ends the loop.
        if (process.exitCode() != 0 || strPage.isEmpty())
            break;
        pages << strPage;
    }
    // If there are fewer than three pages, the page count is shown.
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    // The contacts' names and texts are read back from a JSON save of the same report.
    const QJsonArray contacts = [&] {
        QString strError;
        bool bNotesExist = false;
        Actions()->Save(
            m_pDir->filePath(QStringLiteral("k.json")), CReportActions::Format::Json, false, strError, bNotesExist);
        return QJsonDocument::fromJson(ReadAll(m_pDir->filePath(QStringLiteral("k.json"))).toUtf8()).array();
    }();
    QCOMPARE(contacts.size(), 40);
    for (const QJsonValue& value : contacts) {
        const QJsonObject contact = value.toObject();
        // The card title, "number. first name surname".
        const QString strName = QStringLiteral("%1. %2 %3")
                                    .arg(contact.value(QStringLiteral("number")).toInt())
                                    .arg(contact.value(QStringLiteral("firstName")).toString(),
                                        contact.value(QStringLiteral("surname")).toString());
        const QString strText = contact.value(QStringLiteral("text")).toString().simplified();
        int nFound = 0;
        for (const QString& strPage : pages) {
            // "5. Jan Nowak" is in "15. Jan Nowak" too.
            if (!(QLatin1Char(' ') + strPage).contains(QLatin1Char(' ') + strName))
                continue;
            ++nFound;
            // The first and last 20 characters of the contact's text must be on the same page as
            // its title, so the card was not split across pages.
            QVERIFY2(strPage.contains(strText.left(20)) && strPage.contains(strText.right(20)), qPrintable(strName));
        }
        // Exactly one page names each contact, so no card is printed twice or left out.
        QCOMPARE(nFound, 1);
    }
}

QTEST_MAIN(TestReportActions)
#include "ReportActionsTest.moc"
