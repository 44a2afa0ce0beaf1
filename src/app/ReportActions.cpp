/*
 * Puts the report box's extra menu items and window shortcuts into QActions owned by this object.
 * It carries out copy, save and print for the contact list the window keeps, held here by
 * reference. Each time the box's menu opens, the edit calls AddToMenu through its menu hook with
 * the text offset clicked; AddToMenu maps it to a contact, enables items and records that contact
 * for OnCopyContact. Save writes the notes folder through CNoteExport and every other format
 * through CDocumentFile, and OnSave puts the file dialog and the replace question around it.
 * SetHooks replaces both dialogs in tests.
 */
#include "app/ReportActions.h"

#include "app/CardPrinter.h"
#include "generation/CardExport.h"
#include "generation/DocumentFile.h"
#include "generation/FoundryExport.h"
#include "generation/NoteExport.h"
#include "generation/ReportExport.h"
#include "generation/ReportWriter.h"
#include "platform/CodePage.h"
#include "qtplatform/MsgBox.h"
#include "qtplatform/ReadOnlyEdit.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

namespace
{
// The extension each format's file gets; none for the folder of notes.
constexpr const char* kSuffixes[] = { "txt", "md", "json", "csv", "json", "html", "" };

// A list of one contact, for writers that take only lists.
ContactList OneContact(const GeneratedContact& contact)
{
    ContactList one;
    one.contacts.push_back(contact);
    return one;
}
} // namespace

// The actions are children of this object, and it is a child of the window, so Qt deletes them
// together. contacts is a reference, so the window's list must outlive this object, and each
// action sees its current contents.
CReportActions::CReportActions(CReadOnlyEdit* pEdit, const ContactList& contacts, QWidget* pWindow)
    : QObject(pWindow)
    , m_Contacts(contacts)
    , m_pEdit(pEdit)
    , m_pWindow(pWindow)
    , m_pCopyContact(new QAction(QStringLiteral("Kopiuj kontakt"), this))
    , m_pCopyReport(new QAction(QString::fromUtf8("Kopiuj cały raport"), this))
    , m_pCopyMarkdown(new QAction(QStringLiteral("Kopiuj raport jako Markdown"), this))
    , m_pSave(new QAction(QStringLiteral("Zapisz raport jako..."), this))
    , m_pPrint(new QAction(QStringLiteral("Drukuj..."), this))
{
    // The report box is no tab stop: a keyboard copies it whole from anywhere.
    m_pCopyReport->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    m_pSave->setShortcut(QKeySequence::Save);
    m_pPrint->setShortcut(QKeySequence::Print);
    // The shortcuts work anywhere in the window, as its own commands.
    for (QAction* pAction : { m_pCopyReport, m_pSave, m_pPrint }) {
        pAction->setShortcutContext(Qt::WindowShortcut);
        pWindow->addAction(pAction);
    }
    connect(m_pCopyContact, &QAction::triggered, this, &CReportActions::OnCopyContact);
    connect(m_pCopyReport, &QAction::triggered, this, &CReportActions::OnCopyReport);
    connect(m_pCopyMarkdown, &QAction::triggered, this, &CReportActions::OnCopyMarkdown);
    connect(m_pSave, &QAction::triggered, this, &CReportActions::OnSave);
    connect(m_pPrint, &QAction::triggered, this, &CReportActions::OnPrint);
    // Through this hook the edit's own menu gets these items, rebuilt on every opening.
    pEdit->SetMenuHook([this](QMenu& menu, int nTextOffset) { AddToMenu(menu, nTextOffset); });
}

void CReportActions::SetHooks(ChooseFile chooseFile, Confirm confirm)
{
    m_chooseFile = std::move(chooseFile);
    m_confirm = std::move(confirm);
}

// Adds up the size of each contact's entry written alone until the sum passes the offset. With
// entries of 300 and 250 bytes, offset 299 gives 0, 300 gives 1, and 550 or any negative offset
// gives -1.
int CReportActions::ContactAt(int nTextOffset) const
{
    // The entries follow one another from the report's start.
    std::size_t nEnd = 0;
    ContactList one;
    // One list is reused, so each round copies only the contact.
    one.contacts.resize(1);
    for (std::size_t i = 0; i < m_Contacts.contacts.size(); ++i) {
        one.contacts[0] = m_Contacts.contacts[i];
        nEnd += CReportWriter::ReportSize(one);
        if (nTextOffset >= 0 && static_cast<std::size_t>(nTextOffset) < nEnd)
            return static_cast<int>(i);
    }
    return -1;
}

QString CReportActions::ContactText(int nContact) const
{
    std::string strEntry;
    CReportWriter::AppendReport(OneContact(m_Contacts.contacts[static_cast<std::size_t>(nContact)]), strEntry);
    // An entry ends with an empty line, which separates it from the next.
    if (strEntry.ends_with("\r\n\r\n"))
        strEntry.resize(strEntry.size() - 2);
    // The writer's Windows-1250 text, converted to UTF-8 for Qt.
    return QString::fromStdString(CodePage::Cp1250ToUtf8(strEntry));
}

void CReportActions::AddToMenu(QMenu& menu, int nTextOffset)
{
    // Kept in a member because the chosen action fires after this function has returned.
    m_nMenuContact = ContactAt(nTextOffset);
    m_pCopyContact->setEnabled(m_nMenuContact >= 0);
    for (QAction* pAction : { m_pCopyMarkdown, m_pSave, m_pPrint })
        pAction->setEnabled(HasContacts());
    menu.addSeparator();
    // Off in the menu of an empty box; its shortcut stays on.
    m_pCopyReport->setEnabled(!m_pEdit->GetText().isEmpty());
    // The connection lasts only as long as this menu object. Turning the action back on when the
    // menu hides keeps Ctrl+Shift+C working on an empty box, where OnCopyReport then does nothing.
    connect(&menu, &QMenu::aboutToHide, m_pCopyReport, [this] { m_pCopyReport->setEnabled(true); });
    menu.addAction(m_pCopyContact);
    menu.addAction(m_pCopyReport);
    menu.addAction(m_pCopyMarkdown);
    menu.addSeparator();
    menu.addAction(m_pSave);
    menu.addAction(m_pPrint);
    // Extra items come last and get the same index, -1 when the click was outside every entry.
    if (m_moreItems)
        m_moreItems(menu, m_nMenuContact);
}

void CReportActions::OnCopyContact()
{
    // ContactText needs a valid index, so it is checked against the list as it is now.
    if (m_nMenuContact >= 0 && static_cast<std::size_t>(m_nMenuContact) < m_Contacts.contacts.size())
        QGuiApplication::clipboard()->setText(ContactText(m_nMenuContact));
}

void CReportActions::OnCopyReport()
{
    // Whatever the box shows, an error too; as shown, with its CR LF line ends.
    if (!m_pEdit->GetText().isEmpty())
        QGuiApplication::clipboard()->setText(m_pEdit->GetText());
}

void CReportActions::OnCopyMarkdown()
{
    if (HasContacts())
        QGuiApplication::clipboard()->setText(QString::fromStdString(CReportExport::Markdown(m_Contacts)));
}

// The order must match Format: OnSave turns the chosen filter's index straight into a Format and
// picks kSuffixes by the same index.
QStringList CReportActions::Filters()
{
    return { QStringLiteral("Raport tekstowy (*.txt)"), QStringLiteral("Markdown (*.md)"),
        QStringLiteral("JSON (*.json)"), QStringLiteral("CSV (*.csv)"),
        QString::fromUtf8("Foundry VTT \xE2\x80\x93 dziennik (*.json)"),
        QString::fromUtf8("Karty do druku \xE2\x80\x93 HTML (*.html)"),
        QString::fromUtf8("Obsidian \xE2\x80\x93 katalog notatek (*)") };
}

bool CReportActions::Save(
    const QString& strPath, Format format, bool bReplaceNotes, QString& strError, bool& bNotesExist) const
{
    // bNotesExist is true only when the notes folder fails with EEXIST and replacing was not asked
    // for; every other failure only fills strError.
    bNotesExist = false;
    const std::string strFile = QFile::encodeName(strPath).toStdString();
    if (format == Format::Obsidian) {
        CNoteExport::Folder folder;
        folder.strPath = strFile;
        folder.bForce = bReplaceNotes;
        std::string strFailed;
        int nError = 0;
        if (CNoteExport::WriteFolder(m_Contacts, folder, strFailed, nError))
            return true;
        bNotesExist = nError == EEXIST && !bReplaceNotes;
        strError = QString::fromUtf8("Nie mo\xC5\xBCna zapisa\xC4\x87 %1:\n%2")
                       .arg(QFile::decodeName(strFailed.c_str()), QString::fromLocal8Bit(std::strerror(nError)));
        return false;
    }
    std::string strReason;
    // Every format but notes is written as UTF-8 by the exporter the switch picks, into the stream
    // CDocumentFile gives.
    const bool bWritten = CDocumentFile::Write(
        strFile, CReportStream::Encoding::Utf8,
        [&](CReportStream& stream) {
            switch (format) {
            case Format::Text: CReportWriter::Write(m_Contacts, stream); break;
            case Format::Markdown: CReportExport::WriteMarkdown(m_Contacts, stream); break;
            case Format::Json: CReportExport::WriteJson(m_Contacts, stream); break;
            case Format::Csv: CReportExport::WriteCsv(m_Contacts, stream); break;
            case Format::Foundry: CFoundryExport::WriteJournal(m_Contacts, {}, stream); break;
            case Format::Html: CCardExport::WriteHtml(m_Contacts, {}, stream); break;
            case Format::Obsidian: break; // written above
            }
        },
        strReason);
    if (!bWritten)
        strError = QString::fromUtf8("Nie mo\xC5\xBCna zapisa\xC4\x87 %1:\n%2")
                       .arg(strPath, QString::fromLocal8Bit(strReason.c_str()));
    return bWritten;
}

void CReportActions::OnSave()
{
    if (!HasContacts())
        return;
    Format format = Format::Text;
    QString strPath;
    // With a ChooseFile hook there is no dialog: the hook gives the path and may change the
    // format, which starts as Text.
    if (m_chooseFile) {
        strPath = m_chooseFile(format);
    } else {
        QFileDialog dialog(m_pWindow, QStringLiteral("Zapisz raport jako"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(Filters());
        dialog.setDefaultSuffix(QString::fromLatin1(kSuffixes[0]));
        // The folder of the last save, at first the user's documents, as
        // the window's own folder is seldom where reports are kept.
        if (m_strSaveFolder.isEmpty()) {
            m_strSaveFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            if (!QFileInfo(m_strSaveFolder).isDir())
                m_strSaveFolder = QDir::homePath();
        }
        dialog.setDirectory(m_strSaveFolder);
        // The name typed gets the chosen format's extension.
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& strFilter) {
            dialog.setDefaultSuffix(QString::fromLatin1(kSuffixes[Filters().indexOf(strFilter)]));
        });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        strPath = dialog.selectedFiles().constFirst();
        // The folder is remembered for the next dialog even if the save below fails.
        m_strSaveFolder = QFileInfo(strPath).absolutePath();
        // A filter index of -1 is raised to 0, so the format is then Text.
        format = static_cast<Format>(std::max<qsizetype>(0, Filters().indexOf(dialog.selectedNameFilter())));
    }
    if (strPath.isEmpty())
        return;
    QString strError;
    bool bNotesExist = false;
    // The first try never replaces notes; only a notes-exist failure leads to the question and a
    // second try that replaces them.
    if (Save(strPath, format, false, strError, bNotesExist))
        return;
    if (bNotesExist) {
        const QString strQuestion
            = QString::fromUtf8("W katalogu %1 s\xC4\x85 ju\xC5\xBC notatki o tych nazwach. Zast\xC4\x85pi\xC4\x87 je?")
                  .arg(strPath);
        const bool bReplace = m_confirm
            ? m_confirm(strQuestion)
            : QMessageBox::question(m_pWindow, QStringLiteral("Zapisz raport jako"), strQuestion) == QMessageBox::Yes;
        // A refusal ends quietly; a failed second try goes on to the error box with the message it
        // left.
        if (!bReplace || Save(strPath, format, true, strError, bNotesExist))
            return;
    }
    MsgBox::Show(m_pWindow, strError,
        QString::fromUtf8("B\xC5\x82\xC4\x85"
                          "d zapisu"),
        MsgBox::Icon::Error);
}

bool CReportActions::Print(QPrinter& printer) const
{
    // Prints every contact's card through CCardPrinter, on a printer that may be set up elsewhere.
    return CCardPrinter::Print(m_Contacts, printer);
}

void CReportActions::OnPrint()
{
    if (!HasContacts())
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, m_pWindow);
    dialog.setWindowTitle(QStringLiteral("Drukuj karty kontakt\u00F3w"));
    // Nothing is printed when the dialog is cancelled; only a failed print shows an error.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!Print(printer))
        MsgBox::Show(m_pWindow, QString::fromUtf8("Nie uda\xC5\x82o si\xC4\x99 wydrukowa\xC4\x87 kart."),
            QString::fromUtf8("B\xC5\x82\xC4\x85"
                              "d druku"),
            MsgBox::Icon::Error);
}
