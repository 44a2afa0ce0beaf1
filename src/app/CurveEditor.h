#pragma once

#include "generation/LevelCurve.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>

class CDataExchange;
class CExpStatic;
class CGroupBox;
class CSpinButton;
class QLabel;
class QLineEdit;
class QWidget;

// One curve group of the main window: a frame with three fields (start, end
// and nonlinearity of a level curve), each with its label and up-down
// control, and the chart of the curve. It makes its controls on the dialog
// itself, beside the dialog's own, and keeps the three values; the dialog
// exchanges them with the rest of its fields.
class CCurveEditor final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CCurveEditor)

public:
    // Where the group's parts lie, in dialog units. The columns of the
    // labels, fields and up-down controls are the same in every group.
    struct Layout
    {
        QRect rcGroup;
        std::array<int, 3> nLabelTops; // start, end, nonlinearity
        std::array<int, 3> nEditTops;
        std::array<int, 3> nSpinTops;
        QRect rcChart;
    };

    // What the editor needs of its dialog: the exchange of all the dialog's
    // fields (false when one could not be read), and whether the exchange is
    // running now, so that the notifications it causes are dropped.
    struct Owner
    {
        std::function<bool(bool bSaveAndValidate)> updateData;
        std::function<bool()> isExchanging;
    };

    // pszName is the middle of the controls' names ("edit" pszName "Start",
    // "chart" pszName), pszTitle the frame's caption.
    CCurveEditor(QWidget* pDlg, const char* pszName, const char* pszTitle, const Layout& layout, Owner owner);
    ~CCurveEditor() override;

    // The controls, made in steps: the dialog interleaves them with its own,
    // since the order they are made in is the tab order and the order in
    // which screen readers list them. The frame comes before its labels and
    // its chart; the labels name the fields.
    void CreateFields();
    void CreateGroup();
    void CreateLabels();
    void CreateChart();

    // The three fields <-> the values.
    void DoDataExchange(CDataExchange& dx);

    // Sets the chart to the values and repaints it.
    void ShowCurve();

    const CurveValues& GetValues() const { return m_Values; }

private:
    enum Field : std::size_t
    {
        Start,
        End,
        Nonlinearity
    };
    static constexpr std::size_t s_nFields = 3;
    // The value of each field.
    static constexpr std::array<double CurveValues::*, s_nFields> s_pValues { &CurveValues::dStart, &CurveValues::dEnd,
        &CurveValues::dNonlinearity };

    void OnChangeText(Field field);
    void OnSpin(Field field, int nDelta);
    void OnChartClicked();

    QWidget* m_pDlg;
    QString m_strName;
    const char* m_pszTitle;
    Layout m_Layout;
    Owner m_Owner;
    CGroupBox* m_pGroup = nullptr;
    std::array<QLineEdit*, s_nFields> m_pEdits {};
    std::array<CSpinButton*, s_nFields> m_pSpins {};
    CExpStatic* m_pChart = nullptr;
    CurveValues m_Values;
};
