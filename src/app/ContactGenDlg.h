#pragma once

#include "generation/ContactGenerator.h"

#include <QDialog>
#include <QIcon>
#include <QString>

#include <cstdint>

class CDataExchange;
class CExpStatic;
class CODStatic;
class CReadOnlyEdit;
class CSpinButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The program's one window: the generation options, the statistics of the
// contact base with its bar chart, the two curve editors with their charts,
// and the report. It owns the contact base and every option value.
class CContactGenDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CContactGenDlg)

public:
    explicit CContactGenDlg(QWidget* pParent = nullptr);
    ~CContactGenDlg() override;

    // Initialises (once) and runs the dialog; returns at once when the
    // contact base could not be loaded.
    int DoModal();

    // The initialisation that DoModal runs before showing: values into the
    // controls and the contact base loaded. False when the dialog has ended.
    bool InitDialog();

    // Members <-> controls; false when a field could not be read.
    bool UpdateData(bool bSaveAndValidate = true);

    // Starts the random numbers again from nSeed: the next report is the one
    // merovil-cli generate --seed nSeed makes with the same options.
    void Reseed(std::uint32_t nSeed) { m_Generator.Reseed(nSeed); }

    // A load of the contact base has failed and ended the dialog.
    bool HasLoadFailed() const { return m_bLoadFailed; }

protected:
    void DoDataExchange(CDataExchange& dx);
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void CreateControls();
    void OnInitDialog();
    bool LoadContactBase();
    void EndDialog(int nResult);
    void OnSysCommand(unsigned int nID);

    void OnGenerate();
    void OnReload();
    void OnAbout();
    void OnModeChange();
    void OnLevelKillFocus();
    void OnChangeSpecialStart();
    void OnChangeSpecialEnd();
    void OnChangeSpecialNonlinearity();
    void OnChangeReliabilityStart();
    void OnChangeReliabilityEnd();
    void OnChangeReliabilityNonlinearity();
    void OnSpinSpecialStart(int nDelta);
    void OnSpinSpecialEnd(int nDelta);
    void OnSpinSpecialNonlinearity(int nDelta);
    void OnSpinReliabilityStart(int nDelta);
    void OnSpinReliabilityEnd(int nDelta);
    void OnSpinReliabilityNonlinearity(int nDelta);
    void OnSpecialChartClicked();
    void OnReliabilityChartClicked();

    enum class Curve
    {
        Special,
        Reliability
    };
    void ChangeCurveText(const QLineEdit* pEdit, Curve curve);
    void StepCurveValue(double& dValue, int nDelta, Curve curve);
    void RedrawCurve(Curve curve);
    static void ToggleDisplayMode(CExpStatic* pChart);

    // Connects a notification to a handler; notifications that the data
    // exchange causes are dropped.
    template <typename Sender, typename Signal, typename... Args>
    void Notify(Sender* pSender, Signal signal, void (CContactGenDlg::*pHandler)(Args...));

    QIcon m_hIcon;
    CContactGenerator m_Generator;
    ContactList m_Contacts; // the contacts of the report shown
    QComboBox* m_comboMode = nullptr;
    QPushButton* m_btnReload = nullptr;
    CSpinButton* m_spinLevel = nullptr;
    QLabel* m_staticStats = nullptr;
    CODStatic* m_chartLevels = nullptr;
    CExpStatic* m_chartSpecial = nullptr;
    CExpStatic* m_chartReliability = nullptr;
    double m_dSpecialStart = 1.0;
    double m_dSpecialEnd = 10.0;
    double m_dSpecialNonlinearity = 2.0;
    double m_dReliabilityStart = 1.0;
    double m_dReliabilityEnd = 10.0;
    double m_dReliabilityNonlinearity = 2.0;
    int m_nLevel = 1;
    int m_bUseChances = 1;
    QString m_strOutput;
    QPushButton* m_btnAbout = nullptr;

    QLineEdit* m_editSpecialStart = nullptr;
    QLineEdit* m_editSpecialEnd = nullptr;
    QLineEdit* m_editSpecialNonlinearity = nullptr;
    QLineEdit* m_editReliabilityStart = nullptr;
    QLineEdit* m_editReliabilityEnd = nullptr;
    QLineEdit* m_editReliabilityNonlinearity = nullptr;
    QLineEdit* m_editLevel = nullptr;
    QCheckBox* m_checkUseChances = nullptr;
    CReadOnlyEdit* m_editOutput = nullptr;
    QPushButton* m_btnGenerate = nullptr;

    QString m_strAboutMenu; // the About item of the context menu; empty: no item
    bool m_bLockNotify = false;
    bool m_bInitialised = false;
    bool m_bEnded = false;
    bool m_bLoadFailed = false;
    int m_nEndResult = 0;
};
