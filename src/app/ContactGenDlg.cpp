#include "app/ContactGenDlg.h"

#include "about/AboutDlg.h"
#include "charts/ExpStatic.h"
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

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>

namespace
{
// The About item's command in the dialog's menu.
constexpr unsigned int kIdmAboutBox = 0x0010;

// The contact base, relative to the working directory.
constexpr char kDataDirectory[] = "Dane/";

// Texts of the data files and of the report are Windows-1250 bytes. The
// core's table converts them, as for the command line: both show a byte
// alike, those without a character in the code page too.
QString FromCp1250(std::string_view bytes)
{
    return QString::fromStdString(CodePage::Cp1250ToUtf8(bytes));
}

// Places a control at its layout position, given in dialog units. A control
// that the program reads or writes is found by its name (the member it is kept in).
template <typename Widget> Widget* Place(Widget* pWidget, int x, int y, int cx, int cy, const char* pszName = nullptr)
{
    pWidget->setGeometry(DialogUnits::ToPixels(x, y, cx, cy));
    if (pszName)
        pWidget->setObjectName(QString::fromLatin1(pszName));
    return pWidget;
}

QLineEdit* MakeNumberEdit(QWidget* pParent)
{
    auto* pEdit = new QLineEdit(pParent);
    pEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return pEdit;
}

CSpinButton* MakeSpin(QWidget* pParent, QLineEdit* pBuddy, int x, int y, int cx, int cy, const char* pszName)
{
    auto* pSpin = Place(new CSpinButton(pParent), x, y, cx, cy, pszName);
    pSpin->SetBuddy(pBuddy);
    return pSpin;
}

// Labels and frames only decorate: clicks pass through them to the dialog.
template <typename Widget> Widget* Decoration(Widget* pWidget)
{
    pWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return pWidget;
}

QLabel* MakeLabel(QWidget* pParent, const char* pszText, int x, int y, int cx, int cy)
{
    auto* pLabel = Decoration(new QLabel(QString::fromUtf8(pszText), pParent));
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return Place(pLabel, x, y, cx, cy);
}

QString LowerFirst(const QString& str)
{
    return str.left(1).toLower() + str.mid(1);
}

// Ties a field to its label, so that screen readers name it by the label and
// know which label is its own, and names its up-down control after it. In a
// group the name starts with the group's title.
void NameField(QLabel* pLabel, QLineEdit* pEdit, CSpinButton* pSpin, const QGroupBox* pGroup = nullptr)
{
    pLabel->setBuddy(pEdit);
    QString strName = pLabel->text();
    if (strName.endsWith(u':'))
        strName.chop(1);
    if (pGroup)
        strName = pGroup->title() + QStringLiteral(": ") + LowerFirst(strName);
    pEdit->setAccessibleName(strName);
    pSpin->setAccessibleName(strName + QString::fromUtf8(", zwiększ/zmniejsz"));
}

void NameIconButton(QPushButton* pButton, const QString& strName)
{
    pButton->setAccessibleName(strName);
    pButton->setToolTip(strName);
}

CGroupBox* MakeGroup(QWidget* pParent, const char* pszTitle, int x, int y, int cx, int cy)
{
    return Place(Decoration(new CGroupBox(QString::fromUtf8(pszTitle), pParent)), x, y, cx, cy);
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

CContactGenDlg::~CContactGenDlg() = default;

void CContactGenDlg::CreateControls()
{
    // Creation order is the tab order.
    m_comboMode = Place(new QComboBox(this), 6, 10, 108, 84, "comboMode");
    // The layout's height includes the drop-down list; the closed box is one line high.
    m_comboMode->resize(m_comboMode->width(), DialogUnits::ToPixels(6, 10, 108, 13).height());
    m_editLevel = Place(MakeNumberEdit(this), 78, 24, 36, 12, "editLevel");
    m_editLevel->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_editLevel));
    m_editLevel->installEventFilter(this);
    m_spinLevel = MakeSpin(this, m_editLevel, 102, 24, 11, 12, "spinLevel");
    m_spinLevel->SetBuddyInt(true);
    m_checkUseChances = Place(
        new QCheckBox(QString::fromUtf8("Uwzględniaj 'szanse' z opisów"), this), 6, 37, 108, 8, "checkUseChances");
    m_btnGenerate = Place(new QPushButton(QString::fromUtf8("Generuj kontakty!"), this), 33, 48, 81, 12, "btnGenerate");
    m_btnGenerate->setDefault(true);
    m_btnReload = Place(new QPushButton(this), 19, 48, 13, 12, "btnReload");

    m_editSpecialStart = Place(MakeNumberEdit(this), 371, 9, 38, 12, "editSpecialStart");
    auto* pSpinSpecialStart = MakeSpin(this, m_editSpecialStart, 397, 9, 11, 12, "spinSpecialStart");
    m_editSpecialEnd = Place(MakeNumberEdit(this), 371, 22, 38, 12, "editSpecialEnd");
    auto* pSpinSpecialEnd = MakeSpin(this, m_editSpecialEnd, 397, 22, 11, 12, "spinSpecialEnd");
    m_editSpecialNonlinearity = Place(MakeNumberEdit(this), 371, 35, 38, 12, "editSpecialNonlinearity");
    auto* pSpinSpecialNonlinearity
        = MakeSpin(this, m_editSpecialNonlinearity, 397, 35, 11, 12, "spinSpecialNonlinearity");
    m_editReliabilityStart = Place(MakeNumberEdit(this), 371, 136, 38, 12, "editReliabilityStart");
    auto* pSpinReliabilityStart = MakeSpin(this, m_editReliabilityStart, 397, 135, 11, 12, "spinReliabilityStart");
    m_editReliabilityEnd = Place(MakeNumberEdit(this), 371, 149, 38, 12, "editReliabilityEnd");
    auto* pSpinReliabilityEnd = MakeSpin(this, m_editReliabilityEnd, 397, 148, 11, 12, "spinReliabilityEnd");
    m_editReliabilityNonlinearity = Place(MakeNumberEdit(this), 371, 162, 38, 12, "editReliabilityNonlinearity");
    auto* pSpinReliabilityNonlinearity
        = MakeSpin(this, m_editReliabilityNonlinearity, 397, 162, 11, 12, "spinReliabilityNonlinearity");

    m_editOutput = Place(new CReadOnlyEdit(this), 0, 66, 294, 186, "editOutput");
    m_editOutput->setFocusPolicy(Qt::ClickFocus);

    MakeGroup(this, "Opcje generowania kontaktów", 0, 0, 294, 66);
    const QGroupBox* pGroupSpecial = MakeGroup(this, "Zdolność specjalna", 294, 0, 120, 126);
    QLabel* pLabelSpecialStart = MakeLabel(this, "Wartość początkowa:", 300, 11, 70, 8);
    QLabel* pLabelSpecialEnd = MakeLabel(this, "Wartość końcowa:", 300, 24, 60, 8);
    QLabel* pLabelSpecialNonlinearity = MakeLabel(this, "Nieliniowość:", 300, 37, 42, 8);
    auto* pStats = Place(Decoration(new CStaticText(this)), 125, 10, 53, 49, "staticStats");
    // Six lines fit at the dialog's size up to four-digit counts; larger
    // counts take a smaller size rather than lose their last digits.
    pStats->SetShrinkToFit(true);
    m_staticStats = pStats;
    MakeGroup(this, "Informacje", 120, 0, 174, 66);
    QLabel* pLabelLevel = MakeLabel(this, "Poziom/Wartość:", 6, 26, 54, 8);
    m_chartLevels = Place(new CODStatic(this), 186, 7, 102, 56, "chartLevels");
    MakeGroup(this, "Opisy/poziom zdol. specjalnej", 180, 0, 114, 66);
    m_chartSpecial = Place(new CExpStatic(this), 300, 50, 108, 72, "chartSpecial");
    const QGroupBox* pGroupReliability = MakeGroup(this, "Wiarygodność", 294, 126, 120, 126);
    m_chartReliability = Place(new CExpStatic(this), 300, 178, 108, 70, "chartReliability");
    QLabel* pLabelReliabilityStart = MakeLabel(this, "Wartość początkowa:", 300, 138, 70, 8);
    QLabel* pLabelReliabilityEnd = MakeLabel(this, "Wartość końcowa:", 300, 151, 60, 8);
    QLabel* pLabelReliabilityNonlinearity = MakeLabel(this, "Nieliniowość:", 300, 164, 42, 8);
    m_btnAbout = Place(new QPushButton(this), 6, 48, 13, 12, "btnAbout");

    // Names for screen readers. The two groups' fields share their labels' texts: their names say the group too.
    NameField(pLabelLevel, m_editLevel, m_spinLevel);
    NameField(pLabelSpecialStart, m_editSpecialStart, pSpinSpecialStart, pGroupSpecial);
    NameField(pLabelSpecialEnd, m_editSpecialEnd, pSpinSpecialEnd, pGroupSpecial);
    NameField(pLabelSpecialNonlinearity, m_editSpecialNonlinearity, pSpinSpecialNonlinearity, pGroupSpecial);
    NameField(pLabelReliabilityStart, m_editReliabilityStart, pSpinReliabilityStart, pGroupReliability);
    NameField(pLabelReliabilityEnd, m_editReliabilityEnd, pSpinReliabilityEnd, pGroupReliability);
    NameField(
        pLabelReliabilityNonlinearity, m_editReliabilityNonlinearity, pSpinReliabilityNonlinearity, pGroupReliability);
    m_editOutput->setAccessibleName(QStringLiteral("Raport"));
    // The icon buttons say what they do, to the eye too.
    NameIconButton(m_btnReload, QString::fromUtf8("Wczytaj bazę ponownie"));
    NameIconButton(m_btnAbout, QStringLiteral("O programie..."));
    m_chartLevels->setAccessibleName(QString::fromUtf8("Opisy na poziom zdolności specjalnej"));
    m_chartSpecial->setAccessibleName(QString::fromUtf8("Rozkład poziomów: ") + LowerFirst(pGroupSpecial->title()));
    m_chartReliability->setAccessibleName(
        QString::fromUtf8("Rozkład poziomów: ") + LowerFirst(pGroupReliability->title()));

    Notify(m_btnGenerate, &QPushButton::clicked, &CContactGenDlg::OnGenerate);
    Notify(m_comboMode, &QComboBox::currentIndexChanged, &CContactGenDlg::OnModeChange);
    Notify(m_editSpecialStart, &QLineEdit::textChanged, &CContactGenDlg::OnChangeSpecialStart);
    Notify(m_editSpecialEnd, &QLineEdit::textChanged, &CContactGenDlg::OnChangeSpecialEnd);
    Notify(m_editSpecialNonlinearity, &QLineEdit::textChanged, &CContactGenDlg::OnChangeSpecialNonlinearity);
    Notify(m_editReliabilityStart, &QLineEdit::textChanged, &CContactGenDlg::OnChangeReliabilityStart);
    Notify(m_editReliabilityEnd, &QLineEdit::textChanged, &CContactGenDlg::OnChangeReliabilityEnd);
    Notify(m_editReliabilityNonlinearity, &QLineEdit::textChanged, &CContactGenDlg::OnChangeReliabilityNonlinearity);
    Notify(pSpinSpecialStart, &CSpinButton::deltaPos, &CContactGenDlg::OnSpinSpecialStart);
    Notify(pSpinSpecialEnd, &CSpinButton::deltaPos, &CContactGenDlg::OnSpinSpecialEnd);
    Notify(pSpinSpecialNonlinearity, &CSpinButton::deltaPos, &CContactGenDlg::OnSpinSpecialNonlinearity);
    Notify(pSpinReliabilityStart, &CSpinButton::deltaPos, &CContactGenDlg::OnSpinReliabilityStart);
    Notify(pSpinReliabilityEnd, &CSpinButton::deltaPos, &CContactGenDlg::OnSpinReliabilityEnd);
    Notify(pSpinReliabilityNonlinearity, &CSpinButton::deltaPos, &CContactGenDlg::OnSpinReliabilityNonlinearity);
    Notify(m_chartSpecial, &CExpStatic::clicked, &CContactGenDlg::OnSpecialChartClicked);
    Notify(m_chartReliability, &CExpStatic::clicked, &CContactGenDlg::OnReliabilityChartClicked);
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
        m_comboMode->setCurrentIndex(0);
    }
    m_spinLevel->SetRange(1, 10);
    m_chartSpecial->SetCurve(m_dSpecialStart, m_dSpecialEnd, m_dSpecialNonlinearity);
    m_chartReliability->SetCurve(m_dReliabilityStart, m_dReliabilityEnd, m_dReliabilityNonlinearity);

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
    dx.Text(m_editSpecialStart, m_dSpecialStart);
    dx.Text(m_editSpecialEnd, m_dSpecialEnd);
    dx.Text(m_editSpecialNonlinearity, m_dSpecialNonlinearity);
    dx.Text(m_editLevel, m_nLevel);
    dx.Text(m_editReliabilityStart, m_dReliabilityStart);
    dx.Text(m_editReliabilityEnd, m_dReliabilityEnd);
    dx.Text(m_editReliabilityNonlinearity, m_dReliabilityNonlinearity);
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
        // The box names no file; a terminal gets the whole path and the reason.
        const LoadFailure& failure = m_Generator.GetLoadFailure();
        std::error_code error;
        std::cerr << "merovil: cannot read " << (std::filesystem::current_path(error) / failure.strPath).string()
                  << ": " << failure.strReason << '\n';
        MsgBox::Show(this, QString::fromUtf8("Błąd odczytu danych, aplikacja zostanie zamknięta!"),
            QString::fromUtf8("Błąd I/O"), MsgBox::Icon::Error);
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
    if (m_strAboutMenu.isEmpty()) {
        QDialog::contextMenuEvent(pEvent);
        return;
    }
    QMenu menu(this);
    menu.addSeparator();
    QAction* pAbout = menu.addAction(m_strAboutMenu);
    if (menu.exec(pEvent->globalPos()) == pAbout)
        OnSysCommand(kIdmAboutBox);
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
    m_editOutput->SetText(QString());
    UpdateData(true);

    // Squaring a typed number can leave the int range: such a count asks for as many as there can be.
    long long nCount = m_nLevel;
    if (m_comboMode->currentIndex() == 0)
        nCount *= m_nLevel;
    nCount = std::clamp<long long>(nCount, 0, INT_MAX);

    m_Generator.SetParams(m_bUseChances != 0, { m_dSpecialStart, m_dSpecialEnd, m_dSpecialNonlinearity },
        { m_dReliabilityStart, m_dReliabilityEnd, m_dReliabilityNonlinearity });
    // The read above emptied m_strOutput: the report is the whole text.
    if (m_Generator.Generate(static_cast<int>(nCount), m_Contacts)) {
        std::string strReport;
        CReportWriter::AppendReport(m_Contacts, strReport);
        m_strOutput += FromCp1250(strReport);
    } else {
        m_strOutput += QString::fromUtf8("Błąd!!!");
    }
    UpdateData(false);
}

void CContactGenDlg::OnReload()
{
    LoadContactBase();
}

void CContactGenDlg::OnAbout()
{
    CAboutDlg dlgAbout(this);
    dlgAbout.DoModal();
}

void CContactGenDlg::OnModeChange()
{
    const int nMode = m_comboMode->currentIndex();
    if (nMode == 0 || nMode == 1) {
        m_spinLevel->SetRange(1, 10);
    } else if (nMode == 2) {
        // The range is 16-bit: a larger base still gives its largest bound.
        const int nDescriptions = m_Generator.IsLoaded() ? m_Generator.GetBase().GetDescriptionCount() : 0;
        m_spinLevel->SetRange(1, std::min(nDescriptions, 32767));
    }
    OnLevelKillFocus();
}

void CContactGenDlg::OnLevelKillFocus()
{
    int nLower = 0;
    int nUpper = 0;
    m_spinLevel->GetRange(nLower, nUpper);
    int nPos = 0;
    if (!m_spinLevel->GetPos(nPos))
        m_spinLevel->SetPos(nUpper);
    else if (nPos > nUpper)
        m_spinLevel->SetPos(nUpper);
    else if (nPos < nLower)
        m_spinLevel->SetPos(nLower);
}

void CContactGenDlg::ChangeCurveText(const QLineEdit* pEdit, Curve curve)
{
    if (pEdit->text().isEmpty())
        return;
    UpdateData(true);
    RedrawCurve(curve);
}

void CContactGenDlg::StepCurveValue(double& dValue, int nDelta, Curve curve)
{
    UpdateData(true);
    // Whole tenths, cut toward minus infinity, then nDelta tenths down (up is negative).
    const double dTenths = std::floor(dValue * 10.0);
    dValue = (dTenths - nDelta) / 10.0;
    UpdateData(false);
    RedrawCurve(curve);
}

void CContactGenDlg::RedrawCurve(Curve curve)
{
    if (curve == Curve::Special) {
        m_chartSpecial->SetCurve(m_dSpecialStart, m_dSpecialEnd, m_dSpecialNonlinearity);
        m_chartSpecial->update();
    } else {
        m_chartReliability->SetCurve(m_dReliabilityStart, m_dReliabilityEnd, m_dReliabilityNonlinearity);
        m_chartReliability->update();
    }
}

void CContactGenDlg::ToggleDisplayMode(CExpStatic* pChart)
{
    pChart->m_nDisplayMode = pChart->m_nDisplayMode == 0 ? 1 : 0;
    pChart->UpdateDescription();
    pChart->update();
}

void CContactGenDlg::OnChangeSpecialStart()
{
    ChangeCurveText(m_editSpecialStart, Curve::Special);
}

void CContactGenDlg::OnChangeSpecialEnd()
{
    ChangeCurveText(m_editSpecialEnd, Curve::Special);
}

void CContactGenDlg::OnChangeSpecialNonlinearity()
{
    ChangeCurveText(m_editSpecialNonlinearity, Curve::Special);
}

void CContactGenDlg::OnChangeReliabilityStart()
{
    ChangeCurveText(m_editReliabilityStart, Curve::Reliability);
}

void CContactGenDlg::OnChangeReliabilityEnd()
{
    ChangeCurveText(m_editReliabilityEnd, Curve::Reliability);
}

void CContactGenDlg::OnChangeReliabilityNonlinearity()
{
    ChangeCurveText(m_editReliabilityNonlinearity, Curve::Reliability);
}

void CContactGenDlg::OnSpinSpecialStart(int nDelta)
{
    StepCurveValue(m_dSpecialStart, nDelta, Curve::Special);
}

void CContactGenDlg::OnSpinSpecialEnd(int nDelta)
{
    StepCurveValue(m_dSpecialEnd, nDelta, Curve::Special);
}

void CContactGenDlg::OnSpinSpecialNonlinearity(int nDelta)
{
    StepCurveValue(m_dSpecialNonlinearity, nDelta, Curve::Special);
}

void CContactGenDlg::OnSpinReliabilityStart(int nDelta)
{
    StepCurveValue(m_dReliabilityStart, nDelta, Curve::Reliability);
}

void CContactGenDlg::OnSpinReliabilityEnd(int nDelta)
{
    StepCurveValue(m_dReliabilityEnd, nDelta, Curve::Reliability);
}

void CContactGenDlg::OnSpinReliabilityNonlinearity(int nDelta)
{
    StepCurveValue(m_dReliabilityNonlinearity, nDelta, Curve::Reliability);
}

void CContactGenDlg::OnSpecialChartClicked()
{
    ToggleDisplayMode(m_chartSpecial);
}

void CContactGenDlg::OnReliabilityChartClicked()
{
    ToggleDisplayMode(m_chartReliability);
}
