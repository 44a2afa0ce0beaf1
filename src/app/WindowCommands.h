#pragma once

#include "app/HistoryStore.h"
#include "generation/Campaign.h"
#include "generation/ContactList.h"
#include "generation/DrawConstraints.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <optional>

class CContactGenerator;
class CReadOnlyEdit;
class CReportActions;
class QAction;
class QMenu;
class QWidget;

// The window's commands beyond its controls: drawing one contact or one name
// again, the constraints of the next draws, a campaign whose reports never
// repeat a description, and the history of the reports made, each kept with
// the seed and settings that merovil-cli generate makes it again from.
class CWindowCommands final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CWindowCommands)

public:
    // What the window shows a report with.
    using ShowReport = std::function<void(const QString& strReport)>;

    CWindowCommands(QWidget* pWindow, CContactGenerator& generator, ContactList& contacts, CReadOnlyEdit* pEdit,
        CReportActions* pActions, ShowReport showReport);
    // Waits for the history's writes: a report made just before the window
    // closed is not lost.
    ~CWindowCommands() override;

    // The next report starts the random numbers from nSeed, the one after it
    // from nSeed + 1, and so on; without it each report takes a seed of its own.
    void Reseed(std::uint32_t nSeed) { m_nNextSeed = nSeed; }

    // Before a generation: the seed set and the constraints and the
    // campaign's exclusions handed to the generator. False when the campaign
    // file cannot be read (the user has been told and the campaign ended).
    bool BeforeGenerate();
    // After it: the report goes into the campaign and the history. entry
    // holds the settings and may hold the report as UTF-8; the seed,
    // constraints and campaign are filled in here.
    void AfterGenerate(HistoryEntry entry, const QString& strReport);
    // The command line that makes the report about to be made (entry holds
    // its settings), with more arguments after those.
    QString CommandLine(HistoryEntry entry, const QStringList& more) const;
    // The window closes: a report not yet in the history goes there.
    void KeepReport();

    // While a report is made on its own thread the generator is its: the
    // commands that draw (rerolls, reopening a report) do nothing meanwhile.
    void SetBusy(bool bBusy) { m_bBusy = bBusy; }

    void AddToWindowMenu(QMenu& menu);
    void AddToReportMenu(QMenu& menu, int nContact);

    // The commands, as the menus and shortcuts run them.
    void Reroll(int nContact);
    void RerollName(int nContact);
    void EditConstraints();
    void ChooseCampaign();
    void EndCampaign();
    void ShowHistory();

    const DrawConstraints& GetConstraints() const { return m_Constraints; }
    void SetConstraints(const DrawConstraints& constraints);
    // Opens the campaign in strPath, a new one when there is no such file;
    // false, with the user told why, when it cannot be read or written.
    bool OpenCampaign(const QString& strPath);
    const QString& CampaignPath() const { return m_strCampaign; }
    // Shows a report of the history, with its contacts when the seed still
    // gives the same report from the base loaded.
    bool Reopen(const QString& strPath);

    // History: where it goes and whether it is kept at all.
    void SetHistoryStore(const CHistoryStore& store);
    const CHistoryStore& GetHistoryStore() const { return m_History; }
    void SetHistoryEnabled(bool bEnabled);
    bool IsHistoryEnabled() const { return m_bHistory; }
    // The history file of the report shown; empty when it has none. It may
    // still be being written: WaitForHistory waits for that.
    const QString& CurrentHistoryFile() const { return m_strHistoryFile; }
    void WaitForHistory();

    QAction* RerollAction() const { return m_pReroll; }
    QAction* RenameAction() const { return m_pRename; }
    QAction* ConstraintsAction() const { return m_pConstraints; }
    QAction* HistoryAction() const { return m_pHistory; }

    // Seams for tests: the campaign file chosen (empty: cancelled) and the
    // history file chosen from the list.
    using ChooseFile = std::function<QString()>;
    void SetHooks(ChooseFile chooseCampaign, ChooseFile chooseHistory);

private:
    int ContactAtCursor() const;
    bool ReadCampaign(const QString& strPath, CCampaign& campaign, QString& strError) const;
    bool WriteCampaign(QString& strError) const;
    // After a reroll: the campaign's last report and the history file follow the report shown.
    void ReportChanged();
    void WriteHistory();
    void UpdateCaption();
    bool IsFromBase() const;

    QWidget* m_pWindow;
    CContactGenerator& m_Generator;
    ContactList& m_Contacts;
    CReadOnlyEdit* m_pEdit;
    CReportActions* m_pActions;
    ShowReport m_showReport;
    QString m_strCaption; // the window's own caption

    std::optional<std::uint32_t> m_nNextSeed;
    DrawConstraints m_Constraints;

    QString m_strCampaign; // the campaign file; empty: none
    CCampaign m_Campaign;
    CCampaign m_CampaignBefore; // as it was before the report shown
    bool m_bInCampaign = false; // the report shown is the campaign's last

    CHistoryStore m_History;
    bool m_bHistory = true;
    HistoryEntry m_Entry; // the report shown
    QString m_strHistoryFile;
    bool m_bUnsaved = false; // m_Entry has changes its file lacks
    // Writes the history files, one at a time and in order, away from the
    // window's thread: a large report takes seconds to write.
    QThreadPool m_HistoryWriter;

    QAction* m_pReroll;
    QAction* m_pRename;
    QAction* m_pConstraints;
    QAction* m_pCampaign;
    QAction* m_pEndCampaign;
    QAction* m_pHistory;
    QAction* m_pKeepHistory;
    int m_nMenuContact = -1;
    bool m_bBusy = false;
    ChooseFile m_chooseCampaign;
    ChooseFile m_chooseHistory;
};
