/*
 * Builds and drives one curve group on the dialog: the fields, up-down controls, frame, labels and
 * chart sit at fixed columns, with the rows taken from the Layout. Typing reads every dialog field
 * through Owner::updateData(true) and redraws the chart. A spin step reads the fields, moves one
 * value by tenths, writes the fields back with updateData(false) and redraws. Every notification
 * is dropped while Owner::isExchanging() is true, so the writes of an exchange do not re-enter
 * these handlers. CreateLabels needs CreateFields and CreateGroup run first, and CreateChart needs
 * CreateGroup, for the edits and the group title they use.
 */
#include "app/CurveEditor.h"

#include "app/DialogControls.h"
#include "charts/ExpStatic.h"
#include "qtplatform/DataExchange.h"
#include "qtplatform/GroupBox.h"
#include "qtplatform/SpinButton.h"

#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <utility>

using namespace DialogControls;

namespace
{
// The columns, in dialog units: each label's width, then the fields and their up-down controls.
constexpr int kLabelLeft = 300;
// Indexed like kFieldNames and kLabelTexts: start, end, nonlinearity; all three must stay in the
// same order.
constexpr std::array<int, 3> kLabelWidths { 70, 60, 42 };
constexpr int kLabelHeight = 8;
constexpr int kEditLeft = 371;
constexpr int kEditWidth = 38;
constexpr int kSpinLeft = 397;
constexpr int kSpinWidth = 11;
constexpr int kFieldHeight = 12;

// Suffixes of the control names, after "edit", "spin" or "chart" and the group's name.
constexpr std::array<const char*, 3> kFieldNames { "Start", "End", "Nonlinearity" };
constexpr std::array<const char*, 3> kLabelTexts { "Wartość początkowa:", "Wartość końcowa:", "Nieliniowość:" };
}

CCurveEditor::CCurveEditor(QWidget* pDlg, const char* pszName, const char* pszTitle, const Layout& layout, Owner owner)
    : m_pDlg(pDlg)
    , m_strName(QString::fromLatin1(pszName))
    , m_pszTitle(pszTitle)
    , m_Layout(layout)
    , m_Owner(std::move(owner))
{ }

CCurveEditor::~CCurveEditor() = default;

void CCurveEditor::CreateFields()
{
    for (std::size_t i = 0; i < s_nFields; ++i) {
        const auto field = static_cast<Field>(i);
        const QString strField = m_strName + QString::fromLatin1(kFieldNames[i]);
        m_pEdits[i] = Place(MakeNumberEdit(m_pDlg), kEditLeft, m_Layout.nEditTops[i], kEditWidth, kFieldHeight,
            QStringLiteral("edit") + strField);
        m_pSpins[i] = MakeSpin(m_pDlg, m_pEdits[i], kSpinLeft, m_Layout.nSpinTops[i], kSpinWidth, kFieldHeight,
            QStringLiteral("spin") + strField);
        // field is captured by value, so each lambda keeps the field of its own row.
        connect(m_pEdits[i], &QLineEdit::textChanged, this, [this, field] {
            if (!m_Owner.isExchanging())
                OnChangeText(field);
        });
        connect(m_pSpins[i], &CSpinButton::deltaPos, this, [this, field](int nDelta) {
            if (!m_Owner.isExchanging())
                OnSpin(field, nDelta);
        });
    }
}

void CCurveEditor::CreateGroup()
{
    const QRect& rc = m_Layout.rcGroup;
    m_pGroup = MakeGroup(m_pDlg, m_pszTitle, rc.x(), rc.y(), rc.width(), rc.height());
}

void CCurveEditor::CreateLabels()
{
    // The fields share their labels' texts with the other group: their names say the group too.
    for (std::size_t i = 0; i < s_nFields; ++i) {
        QLabel* pLabel
            = MakeLabel(m_pDlg, kLabelTexts[i], kLabelLeft, m_Layout.nLabelTops[i], kLabelWidths[i], kLabelHeight);
        NameField(pLabel, m_pEdits[i], m_pSpins[i], m_pGroup);
    }
}

void CCurveEditor::CreateChart()
{
    const QRect& rc = m_Layout.rcChart;
    m_pChart
        = Place(new CExpStatic(m_pDlg), rc.x(), rc.y(), rc.width(), rc.height(), QStringLiteral("chart") + m_strName);
    // Built from the group's title with its first letter lowered, so m_pGroup must already exist.
    m_pChart->setAccessibleName(QString::fromUtf8("Rozkład poziomów: ") + LowerFirst(m_pGroup->title()));
    connect(m_pChart, &CExpStatic::clicked, this, [this] {
        if (!m_Owner.isExchanging())
            OnChartClicked();
    });
}

void CCurveEditor::DoDataExchange(CDataExchange& dx)
{
    // s_pValues[i] points to the member of m_Values that belongs to edit i.
    for (std::size_t i = 0; i < s_nFields; ++i)
        dx.Text(m_pEdits[i], m_Values.*s_pValues[i]);
}

void CCurveEditor::ShowCurve()
{
    m_pChart->SetCurve(m_Values.dStart, m_Values.dEnd, m_Values.dNonlinearity);
    m_pChart->update();
}

void CCurveEditor::OnChangeText(Field field)
{
    // An emptied field is on its way to a new number.
    if (m_pEdits[field]->text().isEmpty())
        return;
    // Reads all the dialog's fields, this group's among them, into their members before the chart
    // takes the values.
    m_Owner.updateData(true);
    ShowCurve();
}

void CCurveEditor::OnSpin(Field field, int nDelta)
{
    // Takes in any typed text first, so the step starts from what the field shows.
    m_Owner.updateData(true);
    // Whole tenths, cut toward minus infinity, then nDelta tenths down (up is negative).
    double& dValue = m_Values.*s_pValues[field];
    // Example: 0.37 gives floor(3.7) = 3. A step up (nDelta -1) gives 0.4, a step down gives 0.2.
    // From -0.25: floor(-2.5) = -3, and a step up gives -0.2.
    const double dTenths = std::floor(dValue * 10.0);
    dValue = (dTenths - nDelta) / 10.0;
    // Writes the new value back into its field; the textChanged this causes is dropped because the
    // exchange is running.
    m_Owner.updateData(false);
    ShowCurve();
}

void CCurveEditor::OnChartClicked()
{
    // Switches between modes 0 and 1; any mode other than 0 becomes 0.
    m_pChart->m_nDisplayMode = m_pChart->m_nDisplayMode == 0 ? 1 : 0;
    m_pChart->UpdateDescription();
    m_pChart->update();
}
