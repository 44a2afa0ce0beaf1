#pragma once

#include "app/CurveEditor.h"
#include "app/ReportJob.h"
#include "generation/ContactGenerator.h"

#include <QDialog>
#include <QIcon>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

class CDataExchange;
class CODStatic;
class CReadOnlyEdit;
class CReportActions;
class CSpinButton;
class CWindowCommands;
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
    // merovil-cli generate --seed nSeed makes with the same options, the
    // one after it --seed nSeed+1's, and so on.
    void Reseed(std::uint32_t nSeed);

    // Rerolls, constraints, campaign and history.
    CWindowCommands& Commands() const { return *m_pCommands; }

    // No contact base was found, as strSearch (what the terminal was told)
    // explains: a failed load shows it and adds nothing of its own to stderr.
    void SetSearchFailure(const QString& strSearch) { m_strSearchFailure = strSearch; }

    // A load of the contact base has failed and ended the dialog.
    bool HasLoadFailed() const { return m_bLoadFailed; }

    // The longest report the window makes, in characters: a longer one is
    // not made, and the user is told to write it to a file instead.
    static constexpr std::size_t kReportLimit = std::size_t { 256 } * 1024 * 1024;
    void SetReportLimit(std::size_t nChars) { m_nReportLimit = nChars; }

    // A report is being made: its progress shows after a moment, with a cancel.
    bool IsGenerating() const { return m_pJob != nullptr; }

    // Seams for tests: how long a report is made before its progress shows
    // (ms), and what the job's thread runs after the draw, before the text.
    void SetProgressDelay(int nMilliseconds) { m_nProgressDelay = nMilliseconds; }
    void SetJobPause(std::function<void()> pause) { m_jobPause = std::move(pause); }

protected:
    void DoDataExchange(CDataExchange& dx);
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void done(int nResult) override;

private:
    void CreateControls();
    void OnInitDialog();
    bool LoadContactBase();
    void EndDialog(int nResult);
    void OnSysCommand(unsigned int nID);

    // The report box's menu at its cursor: what the keyboard opens from the
    // controls without a menu of their own, the report box not being a tab stop.
    void OpenReportMenu();

    void OnGenerate();
    // Makes the report on the job's thread, the window responsive meanwhile.
    CReportJob::Result RunReportJob(int nCount);
    void OnReload();
    void OnAbout();
    void OnModeChange();
    void OnLevelKillFocus();

    // How the level becomes the number of contacts; the combo box's items, in order.
    enum class CountMode
    {
        Connections, // the level squared
        Underworld, // the level
        GivenNumber // the value as it is, up to the number of descriptions
    };
    CountMode GetCountMode() const;

    // What the curve groups need of the dialog.
    CCurveEditor::Owner CurveOwner();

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
    CCurveEditor m_SpecialEditor;
    CCurveEditor m_ReliabilityEditor;
    int m_nLevel = 1;
    int m_bUseChances = 1;
    QString m_strOutput;
    QPushButton* m_btnAbout = nullptr;

    QLineEdit* m_editLevel = nullptr;
    QCheckBox* m_checkUseChances = nullptr;
    CReadOnlyEdit* m_editOutput = nullptr;
    CReportActions* m_pReportActions = nullptr; // the report box's menu: copy, save, print
    CWindowCommands* m_pCommands = nullptr;
    QPushButton* m_btnGenerate = nullptr;

    CReportJob* m_pJob = nullptr; // the report being made
    bool m_bReloadAfterJob = false; // a reload asked for while it was made
    std::size_t m_nReportLimit = kReportLimit;
    int m_nProgressDelay = 300;
    std::function<void()> m_jobPause;

    QString m_strSearchFailure; // where the contact base was looked for in vain
    QString m_strAboutMenu; // the About item of the context menu; empty: no item
    bool m_bLockNotify = false;
    bool m_bInitialised = false;
    bool m_bEnded = false;
    bool m_bLoadFailed = false;
    int m_nEndResult = 0;
};
