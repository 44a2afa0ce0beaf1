/*
 * Handles the window's commands that act around report generation: seeding and constraining each
 * draw, rerolling one contact or name, keeping a campaign file, and keeping a history of reports.
 * A generation runs in three steps. BeforeGenerate sets the seed, the constraints and the
 * campaign's exclusions on the shared generator. The generation itself runs elsewhere.
 * AfterGenerate records the result in m_Entry, adds it to the campaign and queues a history write.
 * Rerolls and Reopen change the same shared state (m_Contacts, m_Entry, m_strHistoryFile,
 * m_bUnsaved). History files are written on a one-thread pool that every reader waits on first.
 */
#include "app/WindowCommands.h"

#include "app/ConstraintsDlg.h"
#include "app/ReportActions.h"
#include "generation/ContactGenerator.h"
#include "generation/ReportWriter.h"
#include "platform/CodePage.h"
#include "platform/OutputFile.h"
#include "qtplatform/MsgBox.h"
#include "qtplatform/ReadOnlyEdit.h"

#include <QAction>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <new>
#include <random>
#include <utility>

namespace
{
// Where the history's switch is kept between runs.
QSettings Settings()
{
    return QSettings(QStringLiteral("merovil"), QStringLiteral("merovil"));
}

// Turns a UTF-8 literal into a QString.
QString Caption(const char* pszUtf8)
{
    return QString::fromUtf8(pszUtf8);
}

// One line of the history's list: when, how many, and the first contact.
QString ListLine(const QString& strPath)
{
    // An unreadable history file still gets a line: its bare file name.
    HistoryEntry entry;
    if (!CHistoryStore::Read(strPath, entry))
        return QFileInfo(strPath).fileName();
    const QString strReport = QString::fromStdString(entry.strReport);
    // Each occurrence of this marker in the report text counts as one contact.
    const qsizetype nContacts = strReport.count(QStringLiteral("===["));
    // The first contact's name, or the note of a report without contacts.
    const QString strNameTag = QString::fromUtf8("Imię i nazwisko: ");
    const qsizetype nName = strReport.indexOf(strNameTag);
    // Takes the text after the name tag up to the next CRLF; with no tag, the report's first line
    // is used instead.
    const QString strFirst = nName >= 0 ? strReport.mid(nName + strNameTag.size()).section(QStringLiteral("\r\n"), 0, 0)
                                        : strReport.section(QStringLiteral("\r\n"), 0, 0);
    // The ISO time has its 'T' replaced by a space, followed by contacts found, contacts asked for
    // and the seed.
    QString strLine = QString::fromStdString(entry.strTime).replace(u'T', u' ') + QString::fromUtf8(" — ")
        + QString::number(nContacts) + QString::fromUtf8(" z ") + QString::number(entry.nCount)
        + QString::fromUtf8(", ziarno ") + QString::number(entry.nSeed);
    if (!strFirst.isEmpty())
        strLine += QString::fromUtf8(" — ") + strFirst;
    return strLine;
}

// The history as a list to pick a report from; its file, empty when none was picked.
QString PickFromHistory(QWidget* pParent, const CHistoryStore& store)
{
    // A modal dialog on the stack; the list, buttons and layout are its children and go with it.
    QDialog dialog(pParent);
    dialog.setObjectName(QStringLiteral("HistoryDlg"));
    dialog.setWindowTitle(QStringLiteral("Poprzednie raporty"));
    auto* pList = new QListWidget(&dialog);
    pList->setObjectName(QStringLiteral("listHistory"));
    for (const QString& strPath : store.List()) {
        auto* pItem = new QListWidgetItem(ListLine(strPath), pList);
        // The item's text is only for display; the path travels in Qt::UserRole.
        pItem->setData(Qt::UserRole, strPath);
    }
    // The first row is preselected, so Open works without a click.
    if (pList->count() > 0)
        pList->setCurrentRow(0);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Close, &dialog);
    // On an empty history only Close can end the dialog.
    pButtons->button(QDialogButtonBox::Open)->setEnabled(pList->count() > 0);
    QObject::connect(pButtons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Double-click or Enter on an item accepts too.
    QObject::connect(pList, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    auto* pLayout = new QVBoxLayout(&dialog);
    pLayout->addWidget(pList);
    pLayout->addWidget(pButtons);
    dialog.resize(560, 360);
    // Cancelling, or having no current item, gives an empty string, which callers take as nothing
    // picked.
    if (dialog.exec() != QDialog::Accepted || !pList->currentItem())
        return {};
    return pList->currentItem()->data(Qt::UserRole).toString();
}

QString ReportText(const ContactList& list)
{
    std::string strReport;
    // The writer's bytes are CP1250 and are converted so QString gets UTF-8.
    CReportWriter::AppendReport(list, strReport);
    return QString::fromStdString(CodePage::Cp1250ToUtf8(strReport));
}
} // namespace

CWindowCommands::CWindowCommands(QWidget* pWindow, CContactGenerator& generator, ContactList& contacts,
    CReadOnlyEdit* pEdit, CReportActions* pActions, ShowReport showReport)
    : QObject(pWindow)
    , m_pWindow(pWindow)
    , m_Generator(generator)
    , m_Contacts(contacts)
    , m_pEdit(pEdit)
    , m_pActions(pActions)
    , m_showReport(std::move(showReport))
    , m_strCaption(pWindow->windowTitle())
    , m_pReroll(new QAction(QStringLiteral("Losuj ponownie ten kontakt"), this))
    , m_pRename(new QAction(Caption("Losuj inne imię"), this))
    , m_pConstraints(new QAction(QStringLiteral("Ograniczenia..."), this))
    , m_pCampaign(new QAction(QStringLiteral("Kampania..."), this))
    , m_pEndCampaign(new QAction(Caption("Zakończ kampanię"), this))
    , m_pHistory(new QAction(QStringLiteral("Poprzednie raporty..."), this))
    , m_pKeepHistory(new QAction(Caption("Zapisuj raporty w historii"), this))
{
    // With nothing stored yet, history is kept.
    m_bHistory = Settings().value(QStringLiteral("history/keep"), true).toBool();
    m_pKeepHistory->setCheckable(true);
    m_pKeepHistory->setChecked(m_bHistory);

    // Shortcuts act on the contact at the report box's cursor.
    m_pReroll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_pRename->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    m_pConstraints->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_pHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // The actions are added to the window so their shortcuts work without a menu open; Campaign,
    // End campaign and Keep history are reachable only from menus.
    for (QAction* pAction : { m_pReroll, m_pRename, m_pConstraints, m_pHistory }) {
        pAction->setShortcutContext(Qt::WindowShortcut);
        pWindow->addAction(pAction);
    }
    // A shortcut has no menu: the contact is the one at the cursor.
    connect(m_pReroll, &QAction::triggered, this,
        [this] { Reroll(m_nMenuContact >= 0 ? m_nMenuContact : ContactAtCursor()); });
    connect(m_pRename, &QAction::triggered, this,
        [this] { RerollName(m_nMenuContact >= 0 ? m_nMenuContact : ContactAtCursor()); });
    connect(m_pConstraints, &QAction::triggered, this, &CWindowCommands::EditConstraints);
    connect(m_pCampaign, &QAction::triggered, this, &CWindowCommands::ChooseCampaign);
    connect(m_pEndCampaign, &QAction::triggered, this, &CWindowCommands::EndCampaign);
    connect(m_pHistory, &QAction::triggered, this, &CWindowCommands::ShowHistory);
    // Fires on a user toggle; SetHistoryEnabled blocks this signal, so a change from code does not
    // store the setting.
    connect(m_pKeepHistory, &QAction::toggled, this, [this](bool bKeep) {
        SetHistoryEnabled(bKeep);
        Settings().setValue(QStringLiteral("history/keep"), bKeep);
    });
    // One thread makes the queued writes run one after another, in the order they were started.
    m_HistoryWriter.setMaxThreadCount(1);
}

CWindowCommands::~CWindowCommands()
{
    WaitForHistory();
}

void CWindowCommands::WaitForHistory()
{
    m_HistoryWriter.waitForDone();
}

void CWindowCommands::SetHistoryStore(const CHistoryStore& store)
{
    // Pending writes finish before the store is replaced.
    WaitForHistory();
    m_History = store;
}

void CWindowCommands::SetHooks(ChooseFile chooseCampaign, ChooseFile chooseHistory)
{
    m_chooseCampaign = std::move(chooseCampaign);
    m_chooseHistory = std::move(chooseHistory);
}

bool CWindowCommands::BeforeGenerate()
{
    std::uint32_t nSeed = 0;
    // Consecutive seeds after Reseed: Reseed(7) gives 7, then 8, then 9; the uint32_t wraps to 0
    // after its maximum.
    if (m_nNextSeed) {
        nSeed = *m_nNextSeed;
        m_nNextSeed = nSeed + 1;
    } else {
        nSeed = std::random_device()();
    }
    // A fresh entry, so the rerolled and renamed lists of the previous report do not carry over.
    m_Entry = HistoryEntry();
    m_Entry.nSeed = nSeed;
    m_Generator.Reseed(nSeed);
    m_Generator.SetConstraints(m_Constraints);
    // Exclusions are cleared first, so a draw without a campaign or without a base never inherits
    // stale ones.
    m_Generator.SetExcluded({});
    // Becomes true only once AfterGenerate has written this report into the campaign.
    m_bInCampaign = false;
    if (m_strCampaign.isEmpty() || !m_Generator.IsLoaded())
        return true;
    // The file again: the command line may have added to it since.
    QString strError;
    if (!ReadCampaign(m_strCampaign, m_Campaign, strError)) {
        MsgBox::Show(m_pWindow, strError + Caption("\n\nKampania zakończona; raport nie powstał."),
            QStringLiteral("Kampania"), MsgBox::Icon::Error);
        EndCampaign();
        return false;
    }
    // Descriptions already used by the campaign's reports are kept out of this draw.
    m_Generator.SetExcluded(m_Campaign.UsedIn(m_Generator.GetBase()));
    return true;
}

void CWindowCommands::AfterGenerate(HistoryEntry entry, const QString& strReport)
{
    entry.nSeed = m_Entry.nSeed;
    entry.constraints = m_Constraints;
    entry.strCampaign = QFile::encodeName(m_strCampaign).toStdString();
    entry.strTime = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
    // The caller may already have supplied the UTF-8 report; only otherwise is it converted from
    // strReport.
    if (entry.strReport.empty())
        entry.strReport = strReport.toStdString();
    m_Entry = std::move(entry);
    // Cleared so WriteHistory creates a new file rather than overwriting the previous report's.
    m_strHistoryFile.clear();
    if (!m_strCampaign.isEmpty() && m_Generator.IsLoaded()) {
        // The snapshot before this report lets a later reroll rebuild the campaign with the
        // changed report in place of this one.
        m_CampaignBefore = m_Campaign;
        m_Campaign.AddReport(m_Contacts, m_Generator.GetBase());
        QString strError;
        // Only a successfully written campaign marks the report as its last; after a failure,
        // rerolls leave the campaign file alone.
        if (WriteCampaign(strError))
            m_bInCampaign = true;
        else
            MsgBox::Show(m_pWindow, strError, QStringLiteral("Kampania"), MsgBox::Icon::Error);
    }
    m_bUnsaved = true;
    WriteHistory();
}

QString CWindowCommands::CommandLine(HistoryEntry entry, const QStringList& more) const
{
    // The seed comes from m_Entry, which BeforeGenerate sets for the next report.
    entry.nSeed = m_Entry.nSeed;
    entry.constraints = m_Constraints;
    return CHistoryStore::Command(entry, more);
}

void CWindowCommands::KeepReport()
{
    if (m_bUnsaved)
        WriteHistory();
}

void CWindowCommands::WriteHistory()
{
    // Nothing happens with history off or with nothing new since the last write.
    if (!m_bHistory || !m_bUnsaved)
        return;
    // The first write of a report creates its file; later writes after rerolls replace that same
    // file.
    if (m_strHistoryFile.isEmpty())
        m_strHistoryFile = m_History.NewFile(m_Entry);
    // If no file could be created, m_bUnsaved stays true, so a later call tries again.
    if (m_strHistoryFile.isEmpty())
        return;
    // The report moves to the writer, not copied: it may be hundreds of
    // megabytes, and the next change makes a new one anyway.
    std::string strReport = std::exchange(m_Entry.strReport, {});
    HistoryEntry entry = m_Entry;
    entry.strReport = std::move(strReport);
    // The task captures its own store, path and entry, so later changes to these members do not
    // touch a queued write.
    m_HistoryWriter.start([store = m_History, strPath = m_strHistoryFile, entry = std::move(entry)] {
        try {
            // Old files are pruned only after this one has been written.
            if (store.Replace(strPath, entry))
                store.Prune();
        } catch (const std::bad_alloc&) {
            // Only this report's copy in the history is missing.
        }
    });
    // Cleared as soon as the write is queued; only WaitForHistory guarantees the file is on disk.
    m_bUnsaved = false;
}

void CWindowCommands::SetHistoryEnabled(bool bEnabled)
{
    m_bHistory = bEnabled;
    // Blocks the toggled handler, so setting this from code does not write the setting back.
    const QSignalBlocker blocker(m_pKeepHistory);
    m_pKeepHistory->setChecked(bEnabled);
}

bool CWindowCommands::IsFromBase() const
{
    // Contacts count as this base's only while they share its texts; a reloaded base, or a
    // reopened report with no contacts (null pTexts), fails this test.
    return m_Generator.IsLoaded() && m_Contacts.pTexts && m_Contacts.pTexts == m_Generator.GetBase().GetTexts();
}

int CWindowCommands::ContactAtCursor() const
{
    // The cursor position is mapped to an offset in the report text, then to a contact index; a
    // negative index is rejected by Reroll and RerollName.
    return m_pActions->ContactAt(m_pEdit->TextOffsetOf(m_pEdit->textCursor().position()));
}

void CWindowCommands::AddToReportMenu(QMenu& menu, int nContact)
{
    // Remembered so the actions act on the right-clicked contact rather than on the cursor.
    m_nMenuContact = nContact;
    // A report from a base since reloaded, or reopened from the history, has no draw to continue.
    const bool bDrawable = nContact >= 0 && IsFromBase();
    m_pReroll->setEnabled(bDrawable);
    m_pRename->setEnabled(bDrawable);
    menu.addSeparator();
    menu.addAction(m_pReroll);
    menu.addAction(m_pRename);
    menu.addSeparator();
    menu.addAction(m_pConstraints);
    menu.addAction(m_pHistory);
    // The shortcuts go back to the cursor once the menu has gone.
    connect(&menu, &QMenu::aboutToHide, this, [this] {
        // Queued because aboutToHide comes before the chosen action's triggered; an immediate
        // reset would make that action use the cursor instead.
        QMetaObject::invokeMethod(
            this, [this] { m_nMenuContact = -1; }, Qt::QueuedConnection);
    });
}

void CWindowCommands::AddToWindowMenu(QMenu& menu)
{
    m_pEndCampaign->setEnabled(!m_strCampaign.isEmpty());
    menu.addAction(m_pConstraints);
    menu.addAction(m_pCampaign);
    menu.addAction(m_pEndCampaign);
    menu.addAction(m_pHistory);
    menu.addAction(m_pKeepHistory);
}

void CWindowCommands::Reroll(int nContact)
{
    // Ignored while a background job holds the generator, for an index out of range, or when the
    // contacts are not from the loaded base.
    if (m_bBusy || nContact < 0 || static_cast<std::size_t>(nContact) >= m_Contacts.contacts.size() || !IsFromBase())
        return;
    const int nNumber = m_Contacts.contacts[static_cast<std::size_t>(nContact)].nNumber;
    // The constraints and the campaign as they were when the report was made.
    m_Generator.SetConstraints(m_Entry.constraints);
    // A count of zero means no other description fits; the report stays as it was.
    if (m_Generator.Reroll(m_Contacts, { nNumber }) == 0) {
        MsgBox::Show(m_pWindow, Caption("Nie ma już innego opisu, który można wylosować."),
            QStringLiteral("Losuj ponownie"), MsgBox::Icon::Warning);
        return;
    }
    // A non-empty rerolled list stops Reopen from regenerating this report from its seed.
    m_Entry.rerolled.push_back(nNumber);
    ReportChanged();
}

void CWindowCommands::RerollName(int nContact)
{
    if (m_bBusy || nContact < 0 || static_cast<std::size_t>(nContact) >= m_Contacts.contacts.size() || !IsFromBase())
        return;
    const int nNumber = m_Contacts.contacts[static_cast<std::size_t>(nContact)].nNumber;
    if (!m_Generator.RerollName(m_Contacts, nNumber))
        return;
    m_Entry.renamed.push_back(nNumber);
    ReportChanged();
}

void CWindowCommands::ReportChanged()
{
    // The whole report text is rebuilt from the changed contacts.
    const QString strReport = ReportText(m_Contacts);
    m_showReport(strReport);
    // Stored for WriteHistory, which moves it out again.
    m_Entry.strReport = strReport.toStdString();
    if (m_bInCampaign) {
        // Restores the campaign as it was before this report, then adds the changed report, so the
        // replaced descriptions no longer count as used.
        m_Campaign = m_CampaignBefore;
        m_Campaign.AddReport(m_Contacts, m_Generator.GetBase());
        QString strError;
        if (!WriteCampaign(strError))
            MsgBox::Show(m_pWindow, strError, QStringLiteral("Kampania"), MsgBox::Icon::Error);
    }
    m_bUnsaved = true;
    WriteHistory();
}

void CWindowCommands::SetConstraints(const DrawConstraints& constraints)
{
    m_Constraints = constraints;
    UpdateCaption();
}

void CWindowCommands::EditConstraints()
{
    CConstraintsDlg dialog(m_Constraints, m_pWindow);
    if (dialog.exec() != QDialog::Accepted)
        return;
    DrawConstraints constraints;
    QString strError;
    // Only constraints the dialog accepts are applied.
    if (dialog.GetConstraints(constraints, strError))
        SetConstraints(constraints);
}

bool CWindowCommands::ReadCampaign(const QString& strPath, CCampaign& campaign, QString& strError) const
{
    // Reset first, so a missing file yields an empty campaign.
    campaign = CCampaign();
    QFile file(strPath);
    // A missing file is not an error: it is a new campaign.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        strError = Caption("Nie można odczytać pliku kampanii %1:\n%2").arg(strPath, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    int nBadLine = 0;
    // On failure Parse sets nBadLine to the offending line, which goes into the message.
    if (!campaign.Parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), nBadLine)) {
        strError = Caption("%1 nie jest plikiem kampanii: wiersz %2 nie jest żadnym z jego wierszy.")
                       .arg(strPath)
                       .arg(nBadLine);
        return false;
    }
    return true;
}

bool CWindowCommands::WriteCampaign(QString& strError) const
{
    // Whole or not at all: a campaign is never left half written.
    COutputFile file;
    if (file.Open(QFile::encodeName(m_strCampaign).toStdString()) && file.Write(m_Campaign.Format()) && file.Commit())
        return true;
    // The reason comes from whichever of opening, writing or committing failed.
    strError = Caption("Nie można zapisać pliku kampanii %1:\n%2")
                   .arg(m_strCampaign, QString::fromLocal8Bit(file.GetReason().c_str()));
    return false;
}

bool CWindowCommands::OpenCampaign(const QString& strPath)
{
    CCampaign campaign;
    QString strError;
    if (!ReadCampaign(strPath, campaign, strError)) {
        MsgBox::Show(m_pWindow, strError, QStringLiteral("Kampania"), MsgBox::Icon::Error);
        return false;
    }
    // The old path is kept so it can be restored if the new file cannot be created.
    const QString strOld = m_strCampaign;
    m_strCampaign = strPath;
    m_Campaign = std::move(campaign);
    // A new campaign's file is there from the start, for the command line too.
    if (!QFile::exists(strPath) && !WriteCampaign(strError)) {
        m_strCampaign = strOld;
        MsgBox::Show(m_pWindow, strError, QStringLiteral("Kampania"), MsgBox::Icon::Error);
        return false;
    }
    // The report shown is not this campaign's, so rerolls must not write to it.
    m_bInCampaign = false;
    UpdateCaption();
    return true;
}

void CWindowCommands::ChooseCampaign()
{
    QString strPath;
    if (m_chooseCampaign)
        strPath = m_chooseCampaign();
    else
        strPath
            = QFileDialog::getSaveFileName(m_pWindow, Caption("Kampania: wybierz plik albo podaj nowy"), m_strCampaign,
                QStringLiteral("Kampania (*.txt);;Wszystkie pliki (*)"), nullptr, QFileDialog::DontConfirmOverwrite);
    if (!strPath.isEmpty())
        OpenCampaign(strPath);
}

void CWindowCommands::EndCampaign()
{
    m_strCampaign.clear();
    m_Campaign = CCampaign();
    m_bInCampaign = false;
    UpdateCaption();
}

void CWindowCommands::ShowHistory()
{
    // The list shows the reports already made, the last one too.
    WaitForHistory();
    const QString strPath = m_chooseHistory ? m_chooseHistory() : PickFromHistory(m_pWindow, m_History);
    if (!strPath.isEmpty())
        Reopen(strPath);
}

bool CWindowCommands::Reopen(const QString& strPath)
{
    if (m_bBusy)
        return false;
    // Waiting makes sure the file to be read has been fully written.
    WaitForHistory();
    HistoryEntry entry;
    if (!CHistoryStore::Read(strPath, entry)) {
        MsgBox::Show(m_pWindow, Caption("Nie można odczytać raportu %1.").arg(strPath),
            QStringLiteral("Poprzednie raporty"), MsgBox::Icon::Error);
        return false;
    }
    // The report shown goes to the history before it is replaced.
    KeepReport();
    const QString strReport = QString::fromStdString(entry.strReport);
    // The same seed and settings give the same contacts while the base is
    // the same: the report then has its contacts back, to copy, save and draw again.
    ContactList list;
    // Only a plain report can be regenerated: no campaign exclusions, no rerolls, no renames, and
    // a base loaded.
    if (entry.strCampaign.empty() && entry.rerolled.empty() && entry.renamed.empty() && m_Generator.IsLoaded()) {
        m_Generator.SetParams(entry.bUseChances, entry.special, entry.reliability);
        m_Generator.SetConstraints(entry.constraints);
        m_Generator.SetExcluded({});
        m_Generator.Reseed(entry.nSeed);
        // The regenerated text must match the stored report exactly; otherwise the list is
        // emptied, and with null pTexts rerolls stay disabled.
        if (!m_Generator.Generate(entry.nCount, list) || ReportText(list) != strReport)
            list = ContactList();
    }
    m_Contacts = std::move(list);
    m_Entry = std::move(entry);
    // Later rerolls replace this file instead of creating a new one.
    m_strHistoryFile = strPath;
    m_bUnsaved = false;
    m_bInCampaign = false;
    m_showReport(strReport);
    return true;
}

void CWindowCommands::UpdateCaption()
{
    QString strCaption = m_strCaption;
    // Describe gives an empty string when no constraints are set, and the caption then gets no
    // constraints part.
    const QString strConstraints = CConstraintsDlg::Describe(m_Constraints);
    if (!strConstraints.isEmpty())
        strCaption += QString::fromUtf8(" — ograniczenia: ") + strConstraints;
    if (!m_strCampaign.isEmpty())
        strCaption += QString::fromUtf8(" — kampania: ") + QFileInfo(m_strCampaign).fileName();
    m_pWindow->setWindowTitle(strCaption);
}
