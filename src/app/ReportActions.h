#pragma once

#include "generation/ContactList.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CReadOnlyEdit;
class QAction;
class QMenu;
class QPrinter;
class QWidget;

// What the report box's context menu offers beyond Qt's copy and select all,
// for the contacts the report shows: copy one contact, copy the report as
// Markdown, save it in any of the command line's formats (written as its
// --output writes files) and print its contact cards. Copying the whole
// report, saving and printing have shortcuts in the window. Without
// contacts all are off but the copy of the whole text.
class CReportActions final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CReportActions)

public:
    enum class Format
    {
        Text, // the report as the window shows it, UTF-8
        Markdown,
        Json,
        Csv,
        Foundry, // a Foundry VTT journal entry
        Html, // the cards to print
        Obsidian // a folder of notes
    };

    // contacts is the list the report shows, kept by the window.
    CReportActions(CReadOnlyEdit* pEdit, const ContactList& contacts, QWidget* pWindow);

    // The contact whose entry holds nTextOffset of the report; -1 for none.
    int ContactAt(int nTextOffset) const;
    // One contact's entry as the report has it, ending with one line end.
    QString ContactText(int nContact) const;

    // The save dialog's filters, one per format in the order of Format.
    static QStringList Filters();
    // Writes the contacts to strPath in format; for Obsidian strPath is the
    // folder. False with a message for the user in strError; with
    // bReplaceNotes false, notes that exist leave bNotesExist true.
    bool Save(const QString& strPath, Format format, bool bReplaceNotes, QString& strError, bool& bNotesExist) const;
    bool Print(QPrinter& printer) const;

    // Seams for tests: the file chosen (empty: cancelled) with its format,
    // and the answer whether to replace notes that exist.
    using ChooseFile = std::function<QString(Format& format)>;
    using Confirm = std::function<bool(const QString& strQuestion)>;
    void SetHooks(ChooseFile chooseFile, Confirm confirm);

    // More items for the menu, after these: nContact is the contact it was
    // opened on (an index into the list), -1 for none.
    using MoreItems = std::function<void(QMenu& menu, int nContact)>;
    void SetMoreItems(MoreItems moreItems) { m_moreItems = std::move(moreItems); }

    QAction* CopyContactAction() const { return m_pCopyContact; }
    QAction* CopyReportAction() const { return m_pCopyReport; }
    QAction* CopyMarkdownAction() const { return m_pCopyMarkdown; }
    QAction* SaveAction() const { return m_pSave; }
    QAction* PrintAction() const { return m_pPrint; }

private:
    void AddToMenu(QMenu& menu, int nTextOffset);
    void OnCopyContact();
    void OnCopyReport();
    void OnCopyMarkdown();
    void OnSave();
    void OnPrint();
    bool HasContacts() const { return !m_Contacts.contacts.empty(); }

    const ContactList& m_Contacts;
    CReadOnlyEdit* m_pEdit;
    QWidget* m_pWindow;
    QAction* m_pCopyContact;
    QAction* m_pCopyReport; // the whole text, also by keyboard
    QAction* m_pCopyMarkdown;
    QAction* m_pSave;
    QAction* m_pPrint;
    QString m_strSaveFolder; // where the save dialog opens
    int m_nMenuContact = -1; // the contact the menu was opened on
    ChooseFile m_chooseFile;
    Confirm m_confirm;
    MoreItems m_moreItems;
};
