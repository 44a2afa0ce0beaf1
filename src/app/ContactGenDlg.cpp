#include "app/ContactGenDlg.h"

#include "about/AboutDlg.h"
#include "app/DialogControls.h"
#include "app/ReloadFindings.h"
#include "app/ReportActions.h"
#include "app/ReportJob.h"
#include "app/WindowCommands.h"
#include "base/DataChecker.h"
#include "charts/ODStatic.h"
#include "generation/ReportWriter.h"
#include "platform/CodePage.h"
#include "qtplatform/DataExchange.h"
#include "qtplatform/DialogFont.h"
#include "qtplatform/DialogUnits.h"
#include "qtplatform/GroupBox.h"
#include "qtplatform/MsgBox.h"
#include "qtplatform/ReadOnlyEdit.h"
#include "qtplatform/SpinButton.h"
#include "qtplatform/StaticText.h"
#include "res/Credits.h"
#include "res/Resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>

using namespace DialogControls;

namespace
{
// The About item's command in the dialog's menu.
constexpr unsigned int kIdmAboutBox = 0x0010;

// The contact base, relative to the working directory.
constexpr char kDataDirectory[] = "Dane/";

// The two curve groups, in dialog units: frame; tops of the labels, fields
// and up-down controls; chart.
const CCurveEditor::Layout kSpecialLayout { QRect(294, 0, 120, 126), { 11, 24, 37 }, { 9, 22, 35 }, { 9, 22, 35 },
    QRect(300, 50, 108, 72) };
const CCurveEditor::Layout kReliabilityLayout { QRect(294, 126, 120, 126), { 138, 151, 164 }, { 136, 149, 162 },
    { 135, 148, 162 }, QRect(300, 178, 108, 70) };

// Texts of the data files and of the report are Windows-1250 bytes. The
// core's table converts them, as for the command line: both show a byte
// alike, those without a character in the code page too.
QString FromCp1250(std::string_view bytes)
{
    return QString::fromStdString(CodePage::Cp1250ToUtf8(bytes));
}

// A length in bytes as megabytes for the user, rounded up: "10 240".
QString MegabytesText(std::size_t nBytes)
{
    constexpr std::size_t nMegabyte = std::size_t { 1024 } * 1024;
    return QLocale(QLocale::Polish).toString(static_cast<qulonglong>((nBytes + nMegabyte - 1) / nMegabyte));
}

void NameIconButton(QPushButton* pButton, const QString& strName)
{
    pButton->setAccessibleName(strName);
    pButton->setToolTip(strName);
}
}

template <typename Sender, typename Signal, typename... Args>
void CContactGenDlg::Notify(Sender* pSender, Signal signal, void (CContactGenDlg::*pHandler)(Args...))
{
    connect(pSender, signal, this, [this, pHandler](Args... args) {
        if (!m_bLockNotify)
            (this->*pHandler)(args...);
    });
}

CContactGenDlg::CContactGenDlg(QWidget* pParent)
    : QDialog(pParent)
    , m_hIcon(Resources::LoadIcon(Resources::kIconApp))
    , m_SpecialEditor(this, "Special", "Zdolność specjalna", kSpecialLayout, CurveOwner())
    , m_ReliabilityEditor(this, "Reliability", "Wiarygodność", kReliabilityLayout, CurveOwner())
{
    // Fixed size, caption, window menu and minimise box, its own taskbar button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromStdString(Credits::MainCaption()));
    setFont(DialogUnits::DialogFont());
    const QRect rcClient = DialogUnits::ToPixels(0, 0, 414, 252);
    setFixedSize(rcClient.size());
    CreateControls();

    // The frames lie under every control, each over the frames made before
    // it: the options frame's top line crosses the captions of the frames
    // that overlap it, and those captions hide it.
    const QList<CGroupBox*> groups = findChildren<CGroupBox*>(Qt::FindDirectChildrenOnly);
    for (auto it = groups.crbegin(); it != groups.crend(); ++it)
        (*it)->lower();
    DialogUnits::FitDialogFont(this);
}

CCurveEditor::Owner CContactGenDlg::CurveOwner()
{
    return { [this](bool bSaveAndValidate) { return UpdateData(bSaveAndValidate); }, [this] { return m_bLockNotify; } };
}

CContactGenDlg::~CContactGenDlg() = default;

void CContactGenDlg::CreateControls()
{
    // Creation order is the tab order.
    m_comboMode = Place(new QComboBox(this), 6, 10, 108, 84, QStringLiteral("comboMode"));
    // The layout's height includes the drop-down list; the closed box is one line high.
    m_comboMode->resize(m_comboMode->width(), DialogUnits::ToPixels(6, 10, 108, 13).height());
    // A closed list has no menu of its own but keeps the menu key from the
    // dialog, which opens the report's menu with it.
    m_comboMode->setContextMenuPolicy(Qt::NoContextMenu);
    m_editLevel = Place(MakeNumberEdit(this), 78, 24, 36, 12, QStringLiteral("editLevel"));
    m_editLevel->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_editLevel));
    m_editLevel->installEventFilter(this);
    m_spinLevel = MakeSpin(this, m_editLevel, 102, 24, 11, 12, QStringLiteral("spinLevel"));
    m_spinLevel->SetBuddyInt(true);
    m_checkUseChances = Place(new QCheckBox(QString::fromUtf8("Uwzględniaj 'szanse' z opisów"), this), 6, 37, 108, 8,
        QStringLiteral("checkUseChances"));
    m_btnGenerate = Place(
        new QPushButton(QString::fromUtf8("Generuj kontakty!"), this), 33, 48, 81, 12, QStringLiteral("btnGenerate"));
    m_btnGenerate->setDefault(true);
    m_btnReload = Place(new QPushButton(this), 19, 48, 13, 12, QStringLiteral("btnReload"));

    m_SpecialEditor.CreateFields();
    m_ReliabilityEditor.CreateFields();

    m_editOutput = Place(new CReadOnlyEdit(this), 0, 66, 294, 186, QStringLiteral("editOutput"));
    m_editOutput->setFocusPolicy(Qt::ClickFocus);
    m_pReportActions = new CReportActions(m_editOutput, m_Contacts, this);
    m_pCommands = new CWindowCommands(
        this, m_Generator, m_Contacts, m_editOutput, m_pReportActions, [this](const QString& strReport) {
            m_strOutput = strReport;
            m_editOutput->SetText(strReport);
        });
    m_pReportActions->SetMoreItems([this](QMenu& menu, int nContact) { m_pCommands->AddToReportMenu(menu, nContact); });

    MakeGroup(this, "Opcje generowania kontaktów", 0, 0, 294, 66);
    m_SpecialEditor.CreateGroup();
    m_SpecialEditor.CreateLabels();
    auto* pStats = Place(Decoration(new CStaticText(this)), 125, 10, 53, 49, QStringLiteral("staticStats"));
    // Six lines fit at the dialog's size up to four-digit counts; larger
    // counts take a smaller size rather than lose their last digits.
    pStats->SetShrinkToFit(true);
    m_staticStats = pStats;
    MakeGroup(this, "Informacje", 120, 0, 174, 66);
    QLabel* pLabelLevel = MakeLabel(this, "Poziom/Wartość:", 6, 26, 54, 8);
    m_chartLevels = Place(new CODStatic(this), 186, 7, 102, 56, QStringLiteral("chartLevels"));
    MakeGroup(this, "Opisy/poziom zdol. specjalnej", 180, 0, 114, 66);
    m_SpecialEditor.CreateChart();
    m_ReliabilityEditor.CreateGroup();
    m_ReliabilityEditor.CreateChart();
    m_ReliabilityEditor.CreateLabels();
    m_btnAbout = Place(new QPushButton(this), 6, 48, 13, 12, QStringLiteral("btnAbout"));

    // Names for screen readers.
    NameField(pLabelLevel, m_editLevel, m_spinLevel);
    m_editOutput->setAccessibleName(QStringLiteral("Raport"));
    // The icon buttons say what they do, to the eye too.
    NameIconButton(m_btnReload, QString::fromUtf8("Wczytaj bazę ponownie"));
    NameIconButton(m_btnAbout, QStringLiteral("O programie..."));
    m_chartLevels->setAccessibleName(QString::fromUtf8("Opisy na poziom zdolności specjalnej"));

    Notify(m_btnGenerate, &QPushButton::clicked, &CContactGenDlg::OnGenerate);
    Notify(m_comboMode, &QComboBox::currentIndexChanged, &CContactGenDlg::OnModeChange);
    Notify(m_btnReload, &QPushButton::clicked, &CContactGenDlg::OnReload);
    Notify(m_btnAbout, &QPushButton::clicked, &CContactGenDlg::OnAbout);
}

int CContactGenDlg::DoModal()
{
    if (!InitDialog())
        return m_nEndResult;
    return exec();
}

bool CContactGenDlg::InitDialog()
{
    if (!m_bInitialised) {
        m_bInitialised = true;
        // In the middle of the screen before the contact base loads: a
        // start-up error box, centred on its owner, comes up there too,
        // though the dialog itself is never shown then.
        if (!isVisible() && screen())
            move(screen()->availableGeometry().center() - rect().center());
        OnInitDialog();
    }
    return !m_bEnded;
}

void CContactGenDlg::OnInitDialog()
{
    // In the order of CountMode.
    m_comboMode->addItem(QString::fromUtf8("Powiązania"));
    m_comboMode->addItem(QString::fromUtf8("Znajomość półświatka"));
    m_comboMode->addItem(QString::fromUtf8("Konkretna liczba"));
    UpdateData(false);

    // Window managers keep their window menus to themselves: the About item
    // goes into the dialog's context menu.
    m_strAboutMenu = Resources::LoadString(Resources::kStringAboutMenu);

    setWindowIcon(m_hIcon);

    // A failed load has ended the dialog; the rest still runs but is never shown.
    LoadContactBase();

    {
        const QSignalBlocker blocker(m_comboMode);
        m_comboMode->setCurrentIndex(static_cast<int>(CountMode::Connections));
    }
    m_spinLevel->SetRange(1, 10);
    m_SpecialEditor.ShowCurve();
    m_ReliabilityEditor.ShowCurve();

    m_btnReload->setIcon(Resources::LoadIcon(Resources::kIconReload));
    m_btnReload->setIconSize(QSize(16, 16));
    m_btnAbout->setIcon(Resources::LoadIcon(Resources::kIconAbout));
    m_btnAbout->setIconSize(QSize(16, 16));

    m_comboMode->setFocus(Qt::OtherFocusReason);
}

bool CContactGenDlg::UpdateData(bool bSaveAndValidate)
{
    // Writing a field fires its change notification: those are not the user's.
    const bool bLocked = m_bLockNotify;
    m_bLockNotify = true;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(dx);
    m_bLockNotify = bLocked;
    return !dx.HasFailed();
}

void CContactGenDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Text(m_editOutput, m_strOutput);
    m_SpecialEditor.DoDataExchange(dx);
    dx.Text(m_editLevel, m_nLevel);
    m_ReliabilityEditor.DoDataExchange(dx);
    dx.Check(m_checkUseChances, m_bUseChances);
}

bool CContactGenDlg::LoadContactBase()
{
    // A load that throws (out of memory, say) has failed like one that
    // returns false, and leaves no half-loaded base behind.
    bool bLoaded = false;
    try {
        bLoaded = m_Generator.LoadBase(kDataDirectory);
    } catch (...) {
        m_Generator.FreeBase();
    }
    if (!bLoaded) {
        QString strText = QString::fromUtf8("Błąd odczytu danych, aplikacja zostanie zamknięta!");
        if (m_strSearchFailure.isEmpty()) {
            // The box names no file; a terminal gets the whole path and the reason.
            const LoadFailure& failure = m_Generator.GetLoadFailure();
            std::error_code error;
            std::cerr << "merovil: cannot read " << (std::filesystem::current_path(error) / failure.strPath).string()
                      << ": " << failure.strReason << '\n';
        } else {
            // Without a base anywhere there is no file to name, but the places
            // looked in tell a desktop user what to fix.
            QString strSearch = m_strSearchFailure.trimmed();
            strSearch.replace(QStringLiteral("merovil: "), QString());
            strText += QStringLiteral("\n\n") + strSearch.left(1).toUpper() + strSearch.mid(1);
        }
        MsgBox::Show(this, strText, QString::fromUtf8("Błąd I/O"), MsgBox::Icon::Error);
        m_bLoadFailed = true;
        EndDialog(QDialog::Accepted);
        return false;
    }
    ContactBaseStats stats;
    m_Generator.GetStats(stats);
    QString strStats = FromCp1250(FormatStatsText(stats));
    strStats.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); // a label breaks lines at LF
    m_staticStats->setText(strStats);
    m_chartLevels->SetLevelValues(stats);
    m_chartLevels->update();
    return true;
}

void CContactGenDlg::EndDialog(int nResult)
{
    m_bEnded = true;
    m_nEndResult = nResult;
    done(nResult);
}

void CContactGenDlg::OnSysCommand(unsigned int nID)
{
    if ((nID & 0xFFF0) == kIdmAboutBox)
        OnAbout();
}

void CContactGenDlg::contextMenuEvent(QContextMenuEvent* pEvent)
{
    if (pEvent->reason() == QContextMenuEvent::Keyboard) {
        OpenReportMenu();
        return;
    }
    QMenu menu(this);
    m_pCommands->AddToWindowMenu(menu);
    QAction* pAbout = nullptr;
    if (!m_strAboutMenu.isEmpty()) {
        menu.addSeparator();
        pAbout = menu.addAction(m_strAboutMenu);
    }
    QAction* pChosen = menu.exec(pEvent->globalPos());
    if (pAbout && pChosen == pAbout)
        OnSysCommand(kIdmAboutBox);
}

void CContactGenDlg::done(int nResult)
{
    // A report being made is not wanted any more; its loop ends soon after.
    if (m_pJob)
        m_pJob->Cancel();
    // A report that lives only in the window is not lost with it.
    m_pCommands->KeepReport();
    QDialog::done(nResult);
}

void CContactGenDlg::Reseed(std::uint32_t nSeed)
{
    m_pCommands->Reseed(nSeed);
}

void CContactGenDlg::keyPressEvent(QKeyEvent* pEvent)
{
    // Shift+F10 is the menu key's twin, which X11 does not turn into a menu:
    // the focused control's own menu where it has one, else the report's.
    if (pEvent->key() == Qt::Key_F10 && pEvent->modifiers() == Qt::ShiftModifier) {
        QWidget* pTarget = focusWidget() != nullptr ? focusWidget() : this;
        const QPoint ptCentre = pTarget->rect().center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, ptCentre, pTarget->mapToGlobal(ptCentre));
        QApplication::sendEvent(pTarget, &menuEvent);
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void CContactGenDlg::OpenReportMenu()
{
    const QPoint ptCursor = m_editOutput->cursorRect().center();
    const std::unique_ptr<QMenu> pMenu = m_editOutput->CreateContextMenu(ptCursor, true);
    pMenu->exec(m_editOutput->viewport()->mapToGlobal(ptCursor));
}

bool CContactGenDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_editLevel && pEvent->type() == QEvent::FocusOut && !m_bLockNotify) {
        // A popup menu over the field leaves the focus where it is.
        if (static_cast<QFocusEvent*>(pEvent)->reason() != Qt::PopupFocusReason)
            OnLevelKillFocus();
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void CContactGenDlg::OnGenerate()
{
    // One report at a time; the button may be pressed again before the progress shows.
    if (m_pJob)
        return;
    m_editOutput->SetText(QString());
    UpdateData(true);

    // Squaring a typed number can leave the int range: such a count asks for as many as there can be.
    long long nCount = m_nLevel;
    if (GetCountMode() == CountMode::Connections)
        nCount *= m_nLevel;
    nCount = std::clamp<long long>(nCount, 0, INT_MAX);

    m_Generator.SetParams(m_bUseChances != 0, m_SpecialEditor.GetValues(), m_ReliabilityEditor.GetValues());
    if (!m_pCommands->BeforeGenerate()) {
        m_Contacts = ContactList(); // the box is empty: nothing to copy or draw again
        UpdateData(false);
        return;
    }
    HistoryEntry entry;
    entry.nCount = static_cast<int>(nCount);
    entry.bUseChances = m_bUseChances != 0;
    entry.special = m_SpecialEditor.GetValues();
    entry.reliability = m_ReliabilityEditor.GetValues();

    CReportJob::Result result = RunReportJob(entry.nCount);
    // The read above emptied m_strOutput: the report is the whole text.
    switch (result.outcome) {
    case CReportJob::Outcome::Done:
        m_Contacts = std::move(result.contacts);
        m_editOutput->SetText(std::move(*result.text));
        m_strOutput = m_editOutput->GetText();
        entry.strReport = std::move(result.strUtf8);
        try {
            m_pCommands->AfterGenerate(std::move(entry), m_strOutput);
        } catch (const std::bad_alloc&) {
            // The report is shown; only its copy in the history is missing.
        }
        break;
    case CReportJob::Outcome::NoBase:
        m_Contacts = std::move(result.contacts);
        m_strOutput = QString::fromUtf8("Błąd!!!");
        break;
    case CReportJob::Outcome::TooLarge: {
        m_Contacts = ContactList();
        const QString strCommand
            = m_pCommands->CommandLine(entry, { QStringLiteral("--output"), QStringLiteral("raport.txt") });
        MsgBox::Show(this,
            QString::fromUtf8("Raport miałby %1 MB, więcej niż okno pokazuje (%2 MB), i nie powstał.\n\n"
                              "Zapisz go do pliku poleceniem:\n%3")
                .arg(MegabytesText(result.nReportBytes), MegabytesText(m_nReportLimit), strCommand),
            QStringLiteral("Raport"), MsgBox::Icon::Warning);
        break;
    }
    case CReportJob::Outcome::OutOfMemory:
        m_Contacts = ContactList();
        MsgBox::Show(this,
            QString::fromUtf8("Za mało pamięci na raport z %1 kontaktów. Wybierz mniej kontaktów albo zapisz raport "
                              "do pliku poleceniem:\n%2")
                .arg(entry.nCount)
                .arg(m_pCommands->CommandLine(entry, { QStringLiteral("--output"), QStringLiteral("raport.txt") })),
            QStringLiteral("Raport"), MsgBox::Icon::Error);
        break;
    case CReportJob::Outcome::Cancelled: m_Contacts = ContactList(); break;
    }
    UpdateData(false);
    if (m_bReloadAfterJob) {
        m_bReloadAfterJob = false;
        OnReload();
    }
}

CReportJob::Result CContactGenDlg::RunReportJob(int nCount)
{
    CReportJob job(m_Generator, nCount, m_nReportLimit, CReadOnlyText(*m_editOutput));
    job.SetPause(m_jobPause);
    // Shown only when the report takes a while; modal to the window, which
    // still repaints and moves.
    QProgressDialog progress(QString::fromUtf8("Generowanie raportu..."), QStringLiteral("Anuluj"), 0, 100, this);
    progress.setObjectName(QStringLiteral("ReportProgress"));
    progress.setWindowTitle(QStringLiteral("Raport"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(m_nProgressDelay);
    progress.setValue(0);
    connect(&progress, &QProgressDialog::canceled, &job, &CReportJob::Cancel);
    connect(&job, &CReportJob::Progress, &progress, [&progress](int nPercent) {
        if (!progress.wasCanceled())
            progress.setValue(nPercent);
    });
    QEventLoop loop;
    connect(&job, &CReportJob::Finished, &loop, &QEventLoop::quit);
    m_pJob = &job;
    m_pCommands->SetBusy(true);
    job.Start();
    if (!job.IsFinished())
        loop.exec();
    m_pCommands->SetBusy(false);
    m_pJob = nullptr;
    // The focus goes back from the progress to the window, as from any of
    // its dialogs that closes; not every platform gives it back by itself.
    const bool bProgressActive = progress.isVisible() && progress.isActiveWindow();
    progress.hide();
    if (bProgressActive)
        activateWindow();
    return job.TakeResult();
}

void CContactGenDlg::OnReload()
{
    // The report being made draws from the base: the reload follows it.
    if (m_pJob) {
        m_bReloadAfterJob = true;
        return;
    }
    // Tried aside first: a base that does not load leaves the one there and
    // the report as they are, and the user can mend the file and try again.
    {
        CContactBase trial;
        bool bRead = false;
        try {
            bRead = trial.LoadBase(kDataDirectory);
        } catch (...) { }
        if (!bRead) {
            const LoadFailure& failure = trial.GetLoadFailure();
            std::error_code error;
            const QString strPath
                = QString::fromStdString((std::filesystem::current_path(error) / failure.strPath).string());
            MsgBox::Show(this,
                QString::fromUtf8("Nie można wczytać bazy ponownie:\n%1\n%2\n\nPoprzednia baza i raport zostają; "
                                  "popraw plik i wczytaj bazę jeszcze raz.")
                    .arg(strPath, QString::fromLocal8Bit(failure.strReason.c_str())),
                QString::fromUtf8("Błąd I/O"), MsgBox::Icon::Error);
            return;
        }
    }
    if (!LoadContactBase())
        return;
    // Once per reload: what the loader took other than it is written.
    QString strFindings;
    try {
        strFindings = ReloadFindings::Message(CDataChecker::Check(kDataDirectory));
    } catch (const std::bad_alloc&) {
        // The base is loaded; only the notes on it are missing.
    }
    if (!strFindings.isEmpty())
        MsgBox::Show(this, strFindings, QString::fromUtf8("Uwagi do danych"), MsgBox::Icon::Warning);
}

void CContactGenDlg::OnAbout()
{
    CAboutDlg dlgAbout(this);
    dlgAbout.DoModal();
}

CContactGenDlg::CountMode CContactGenDlg::GetCountMode() const
{
    return static_cast<CountMode>(m_comboMode->currentIndex());
}

void CContactGenDlg::OnModeChange()
{
    switch (GetCountMode()) {
    case CountMode::Connections:
    case CountMode::Underworld: m_spinLevel->SetRange(1, 10); break;
    case CountMode::GivenNumber: {
        // The range is 16-bit: a larger base still gives its largest bound.
        const int nDescriptions = m_Generator.IsLoaded() ? m_Generator.GetBase().GetDescriptionCount() : 0;
        m_spinLevel->SetRange(1, std::min(nDescriptions, 32767));
        break;
    }
    }
    OnLevelKillFocus();
}

void CContactGenDlg::OnLevelKillFocus()
{
    int nLower = 0;
    int nUpper = 0;
    m_spinLevel->GetRange(nLower, nUpper);
    int nPos = 0;
    if (!m_spinLevel->GetPos(nPos) || nPos > nUpper)
        m_spinLevel->SetPos(nUpper);
    else if (nPos < nLower)
        m_spinLevel->SetPos(nLower);
}
