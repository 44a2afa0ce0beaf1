/*
 * Drives the contact generator dialog's window commands against a throwaway base: reloading the
 * base, redrawing one contact or only its name, drawing under constraints, campaigns that use each
 * description once, and a report history that the command-line tool can reproduce. Each test
 * writes the base under Dane in a temporary current directory and opens the dialog with history
 * enabled in a history subfolder. It then generates by typing a count. Message boxes are caught
 * through a hook with their text, caption and icon. Several tests run merovil-cli on the same base
 * and require its output to equal the window's report byte for byte.
 */
#include "app/WindowCommands.h"
#include "app/ConstraintsDlg.h"
#include "app/ContactGenApp.h"
#include "app/ContactGenDlg.h"
#include "app/HistoryStore.h"
#include "generation/Campaign.h"
#include "qtplatform/MsgBox.h"
#include "qtplatform/ReadOnlyEdit.h"
#include "support/Cp1250File.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// One message box the hook caught, kept whole so tests can check the icon as well as the text.
struct ShownBox
{
    QString strText;
    QString strCaption;
    MsgBox::Icon icon;
};

// Twelve descriptions of every kind: both sexes and either, low and high
// levels, three hunters among them.
std::string MixedDescriptions()
{
    // Twelve @ blocks, one per description. The two plec:k blocks at levels 7-10 and 9-10 whose
    // text contains "łowca" are the two women hunters the constraints test expects. The twelve in
    // total are what the campaign test uses up in three reports of four.
    return "@poziom:1-4 plec:n\r\nDoker z portu\r\nDokerka z portu\r\n"
           "@poziom:1-3 plec:m\r\nStróż nocny\r\n"
           "@poziom:2-5 plec:k\r\nPraczka\r\n"
           "@poziom:7-10 plec:k\r\nŁowczyni nagród, dawniej łowca głów\r\n"
           "@poziom:7-9 plec:m\r\nŁowca nagród\r\n"
           "@poziom:8-10 plec:n\r\nSzef gangu\r\nSzefowa gangu\r\n"
           "@poziom:6-10 plec:k\r\nPilotka\r\n"
           "@poziom:5-10 plec:n\r\nLekarz\r\nLekarka\r\n"
           "@poziom:1-10 plec:n\r\nInformator\r\nInformatorka\r\n"
           "@poziom:3-8 plec:n\r\nPaser\r\nPaserka\r\n"
           "@poziom:9-10 plec:k\r\nŁowczyni z Ferrodomu, łowca cieni\r\n"
           "@poziom:4-7 plec:m\r\nKowal\r\n";
}

// The report's entries: each from its header line to the empty line after it.
QStringList Entries(const QString& strReport)
{
    // Split on the blank line between entries. SkipEmptyParts drops the empty piece after a
    // trailing blank line, and a shortage note after the contacts counts as an entry of its own.
    QStringList entries = strReport.split(QStringLiteral("\r\n\r\n"), Qt::SkipEmptyParts);
    return entries;
}

// What an entry says of its contact: "Imię i nazwisko: ..." and the rest.
QString NameLine(const QString& strEntry)
{
    return strEntry.section(QStringLiteral("\r\n"), 1, 1);
}
QString AfterName(const QString& strEntry)
{
    // From the third line to the end: everything except the header and the name.
    return strEntry.section(QStringLiteral("\r\n"), 2);
}

// A history file's header as key=value pairs, and the report after it.
std::map<QString, QString> ReadHeader(const QByteArray& file, QByteArray& report)
{
    std::map<QString, QString> header;
    // The header ends at the first empty line, and the report starts two bytes after it.
    const qsizetype nEnd = file.indexOf("\n\n");
    for (const QByteArray& line : file.left(nEnd).split('\n')) {
        const qsizetype nEqual = line.indexOf('=');
        // Lines with no '=' or with an empty key are skipped.
        if (nEqual > 0)
            header[QString::fromUtf8(line.left(nEqual))] = QString::fromUtf8(line.mid(nEqual + 1));
    }
    report = file.mid(nEnd + 2);
    return header;
}
}

class TestWindowCommands final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ReloadWithFindingsTellsOnce();
    void FailedReloadKeepsBaseAndReport();
    void RerollChangesOnlyThatContact();
    void RerollNameKeepsDescription();
    void ConstraintsDialogReadsBack();
    void ConstraintsHoldAndShowInCaption();
    void CampaignNeverRepeatsADescription();
    void HistoryReproducesViaCommandLine();
    void HistoryReopensAndKeepsTheLatest();
    void HistoryKeepsTheNewest();
    void HistoryBoundInBytes_data();
    void HistoryBoundInBytes();
    void HistoryWrittenWholeOnClose();

private:
    void WriteBase(const std::string& strDescriptions, const std::string& strSurnames = {});
    void OpenDialog();
    // "Konkretna liczba" with nCount, then the generate button.
    void Generate(int nCount) const;
    QString Report() const { return Box()->GetText(); }
    CReadOnlyEdit* Box() const { return m_pDlg->findChild<CReadOnlyEdit*>(QStringLiteral("editOutput")); }
    CWindowCommands& Commands() const { return m_pDlg->Commands(); }
    // The report box's context menu opened on the header of contact nNumber.
    std::unique_ptr<QMenu> MenuOnContact(int nNumber) const;
    // merovil-cli with the test's contact base; its standard output.
    QByteArray RunCli(QStringList arguments, int nExpectedExit = 0) const;
    QString DataPath() const { return m_pDir->filePath(QStringLiteral("Dane")); }

    std::unique_ptr<QTemporaryDir> m_pDir;
    std::unique_ptr<CContactGenDlg> m_pDlg;
    // Every box shown, in order; tests count them to prove a step showed nothing new.
    std::vector<ShownBox> m_boxes;
    QString m_strOldDir;
};

void TestWindowCommands::init()
{
    m_strOldDir = QDir::currentPath();
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
    QVERIFY(QDir::setCurrent(m_pDir->path()));
    m_boxes.clear();
    MsgBox::SetHook([this](QWidget*, const QString& strText, const QString& strCaption, MsgBox::Icon icon) {
        m_boxes.push_back({ strText, strCaption, icon });
    });
}

void TestWindowCommands::cleanup()
{
    m_pDlg.reset();
    MsgBox::SetHook(nullptr);
    QDir::setCurrent(m_strOldDir);
    m_pDir.reset();
}

void TestWindowCommands::WriteBase(const std::string& strDescriptions, const std::string& strSurnames)
{
    QDir(m_pDir->path()).mkpath(QStringLiteral("Dane"));
    const auto write = [this](const char* pszName, const std::string& strUtf8) {
        QVERIFY(WriteCp1250File(m_pDir->filePath(QStringLiteral("Dane/") + QString::fromLatin1(pszName)), strUtf8));
    };
    write("Nazw.frd",
        strSurnames.empty()
            ? "Nowak\r\nWójcik\r\nŻółtowski\r\nKowalski\r\nLis\r\nMazur\r\nKrawczyk\r\nZając\r\nDudek\r\nWróbel\r\n"
            : strSurnames);
    write("Imiona.frd",
        "{meskie}\r\nJan\r\nŁukasz\r\nPiotr\r\nMarek\r\nOskar\r\nZenon\r\n"
        "{zenskie}\r\nAnna\r\nŻaneta\r\nEwa\r\nOla\r\nIga\r\nZofia\r\n");
    write("Opis.frd", strDescriptions);
}

void TestWindowCommands::OpenDialog()
{
    m_pDlg = std::make_unique<CContactGenDlg>();
    QVERIFY(m_pDlg->InitDialog());
    // History goes to a folder inside the temporary one, so tests read and prune only their own
    // files.
    Commands().SetHistoryStore(CHistoryStore(m_pDir->filePath(QStringLiteral("history"))));
    // Enabled explicitly, so a report written by Generate can be read back.
    Commands().SetHistoryEnabled(true);
    m_pDlg->show();
    m_pDlg->activateWindow();
    // Waits for the window to be active, so keyboard shortcuts and Esc reach it.
    QVERIFY(QTest::qWaitForWindowActive(m_pDlg.get()));
}

void TestWindowCommands::Generate(int nCount) const
{
    // Index 2 of comboMode is the exact-count mode ("Konkretna liczba").
    m_pDlg->findChild<QComboBox*>(QStringLiteral("comboMode"))->setCurrentIndex(2);
    m_pDlg->findChild<QLineEdit*>(QStringLiteral("editLevel"))->setText(QString::number(nCount));
    m_pDlg->findChild<QPushButton*>(QStringLiteral("btnGenerate"))->click();
}

std::unique_ptr<QMenu> TestWindowCommands::MenuOnContact(int nNumber) const
{
    const int nOffset = static_cast<int>(Report().indexOf(QStringLiteral("===[ %1 ]").arg(nNumber)));
    // The document has one character per line end, the text two.
    const int nPosition = nOffset - static_cast<int>(Report().left(nOffset).count(QStringLiteral("\r\n")));
    QTextCursor cursor(Box()->document());
    cursor.setPosition(nPosition);
    // false opens the menu as if by mouse at that point, so its commands act on the contact under
    // it.
    return Box()->CreateContextMenu(Box()->cursorRect(cursor).center(), false);
}

QByteArray TestWindowCommands::RunCli(QStringList arguments, int nExpectedExit) const
{
    // --data goes right after the subcommand and points the tool at the same base the window
    // loaded.
    arguments.insert(1, QStringLiteral("--data=") + DataPath());
    QProcess process;
    process.start(QStringLiteral(MEROVIL_CLI), arguments);
    // A tool that does not finish gives a readable message for the comparison, after at most 30
    // seconds.
    if (!process.waitForFinished(30000))
        return "(merovil-cli did not end)";
    if (process.exitCode() != nExpectedExit)
        return "(merovil-cli: " + process.readAllStandardError() + ")";
    return process.readAllStandardOutput();
}

void TestWindowCommands::ReloadWithFindingsTellsOnce()
{
    // Findings at start-up keep the behaviour of old: no box.
    WriteBase(MixedDescriptions(), "Nowak\r\nNowak\r\n");
    OpenDialog();
    // The duplicate surname present at start-up shows no box.
    QVERIFY(m_boxes.empty());

    // A clean base again: a reload says nothing.
    WriteBase(MixedDescriptions());
    // A reload after the base is mended stays silent.
    m_pDlg->findChild<QPushButton*>(QStringLiteral("btnReload"))->click();
    QVERIFY(m_boxes.empty());

    // Five repeated surnames, one in Polish letters: one box, three of them quoted.
    WriteBase(MixedDescriptions(), "Żółtowski\r\nŻółtowski\r\nLis\r\nLis\r\nLis\r\nLis\r\nLis\r\n");
    m_pDlg->findChild<QPushButton*>(QStringLiteral("btnReload"))->click();
    // One repeat of Żółtowski plus four of Lis make five findings, reported in a single box.
    QCOMPARE(m_boxes.size(), size_t(1));
    const QString& strText = m_boxes[0].strText;
    QVERIFY(m_boxes[0].icon == MsgBox::Icon::Warning);
    QVERIFY2(strText.contains(QStringLiteral("Dane/Nazw.frd")), qPrintable(strText));
    // The box points to merovil-cli check for the full list.
    QVERIFY2(strText.contains(QStringLiteral("merovil-cli check")), qPrintable(strText));
    QVERIFY2(strText.contains(QStringLiteral("(uwag: 5)")), qPrintable(strText));
    // merovil-cli check prints the same lines, the first three of them here.
    const QStringList checked = QString::fromUtf8(RunCli({ QStringLiteral("check") }, 1)).split(u'\n');
    QVERIFY(checked.size() > 5);
    for (int i = 0; i < 5; ++i) {
        // Each line is compared from "Nazw.frd" on, so however the tool writes the folder before
        // it does not matter.
        const QString strLine = checked[i].mid(checked[i].indexOf(QStringLiteral("Nazw.frd")));
        QVERIFY2(strText.contains(strLine) == (i < 3), qPrintable(strLine + u'\n' + strText));
    }
    QVERIFY(strText.contains(QString::fromUtf8("Żółtowski")));

    // The next reload tells again, once.
    m_pDlg->findChild<QPushButton*>(QStringLiteral("btnReload"))->click();
    // Findings are not remembered as already told: each reload that has them shows one box.
    QCOMPARE(m_boxes.size(), size_t(2));
}

void TestWindowCommands::FailedReloadKeepsBaseAndReport()
{
    WriteBase(MixedDescriptions());
    OpenDialog();
    Generate(4);
    const QString strReport = Report();
    const QString strStats = m_pDlg->findChild<QLabel*>(QStringLiteral("staticStats"))->text();
    // Removing the first-names file makes the next load fail.
    QVERIFY(QFile::remove(m_pDir->filePath(QStringLiteral("Dane/Imiona.frd"))));
    m_pDlg->findChild<QPushButton*>(QStringLiteral("btnReload"))->click();

    QCOMPARE(m_boxes.size(), size_t(1));
    QVERIFY2(m_boxes[0].strText.contains(QStringLiteral("Dane/Imiona.frd")), qPrintable(m_boxes[0].strText));
    QVERIFY2(
        m_boxes[0].strText.contains(QString::fromLocal8Bit(std::strerror(ENOENT))), qPrintable(m_boxes[0].strText));
    QVERIFY(m_pDlg->isVisible());
    // The report and the statistics stay exactly as they were before the failed reload.
    QCOMPARE(Report(), strReport);
    QCOMPARE(m_pDlg->findChild<QLabel*>(QStringLiteral("staticStats"))->text(), strStats);
    // The old base still draws, names and all, and the report can still be drawn again.
    QVERIFY(MenuOnContact(2));
    // Redrawing contact 2 works from the base loaded before the failure and shows no box.
    Commands().RerollAction()->trigger();
    QCOMPARE(m_boxes.size(), size_t(1));
    QVERIFY(Report() != strReport);
    Generate(3);
    // Three headers, each with a name line, so first names still come from the old base.
    QCOMPARE(Report().count(QStringLiteral("===[")), 3);
    QVERIFY(Report().contains(QStringLiteral("Imię i nazwisko: ")));

    // Mended, it loads again without a word.
    WriteBase(MixedDescriptions());
    m_pDlg->findChild<QPushButton*>(QStringLiteral("btnReload"))->click();
    // A successful reload after the failure adds no box.
    QCOMPARE(m_boxes.size(), size_t(1));
}

void TestWindowCommands::RerollChangesOnlyThatContact()
{
    WriteBase(MixedDescriptions());
    OpenDialog();
    // A fixed seed of 11, so the command line below can draw the same contacts.
    m_pDlg->Reseed(11);
    Generate(5);
    const QStringList before = Entries(Report());
    QCOMPARE(before.size(), 5);

    // The menu opens on contact 3's header, and the reroll acts on that contact.
    const std::unique_ptr<QMenu> pMenu = MenuOnContact(3);
    QVERIFY(pMenu->actions().contains(Commands().RerollAction()));
    QVERIFY(pMenu->actions().contains(Commands().RenameAction()));
    QVERIFY(Commands().RerollAction()->isEnabled());
    Commands().RerollAction()->trigger();

    const QStringList after = Entries(Report());
    QCOMPARE(after.size(), 5);
    for (int i = 0; i < 5; ++i)
        QVERIFY2((after[i] == before[i]) == (i != 2), qPrintable(after[i]));
    QVERIFY(after[2].contains(QStringLiteral("===[ 3 ]")));
    // Compared from the third line on, so the redrawn contact differs in more than its name.
    QVERIFY(AfterName(after[2]) != AfterName(before[2]));
    // The command line draws the same again from the same seed.
    QCOMPARE(QString::fromUtf8(RunCli({ QStringLiteral("generate"), QStringLiteral("--seed=11"),
                 QStringLiteral("--count=5"), QStringLiteral("--reroll=3") })),
        Report());
}

void TestWindowCommands::RerollNameKeepsDescription()
{
    WriteBase(MixedDescriptions());
    OpenDialog();
    m_pDlg->Reseed(4);
    Generate(4);
    const QStringList before = Entries(Report());
    // Through the shortcut: the contact at the cursor.
    QTextCursor cursor(Box()->document());
    // find returns the match selected; its position is the end of "===[ 2 ]", inside contact 2's
    // header.
    cursor.setPosition(static_cast<int>(Box()->document()->find(QStringLiteral("===[ 2 ]")).position()));
    Box()->setTextCursor(cursor);
    Box()->setFocus();
    // The Rename shortcut, read from the action, is sent to the dialog while the report box has
    // focus.
    QTest::keySequence(m_pDlg.get(), Commands().RenameAction()->shortcut());

    const QStringList after = Entries(Report());
    QCOMPARE(after.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(AfterName(after[i]), AfterName(before[i]));
        // Only entry 1, which is contact 2, gets a new name line, and every entry keeps the rest
        // of its text.
        QVERIFY2((NameLine(after[i]) == NameLine(before[i])) == (i != 1), qPrintable(NameLine(after[i])));
    }
}

void TestWindowCommands::ConstraintsDialogReadsBack()
{
    DrawConstraints given;
    given.cSex = 'm';
    given.nLevelFrom = 3;
    given.nLevelTo = 6;
    given.strMatch = "\xB3owca"; // "łowca" in Windows-1250
    CConstraintsDlg dialog(given);
    DrawConstraints read;
    QString strError;
    QVERIFY(dialog.GetConstraints(read, strError));
    // The dialog gives back exactly the constraints it was opened with.
    QVERIFY(read == given);
    // The Windows-1250 match text is shown converted to Unicode.
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("editMatch"))->text(), QString::fromUtf8("łowca"));

    // A bound pushed past the other takes it along.
    dialog.findChild<QSpinBox*>(QStringLiteral("spinTo"))->setValue(2);
    // Index 2 of comboSex reads back as 'k'.
    dialog.findChild<QComboBox*>(QStringLiteral("comboSex"))->setCurrentIndex(2);
    QVERIFY(dialog.GetConstraints(read, strError));
    QCOMPARE(read.nLevelFrom, 2);
    QCOMPARE(read.nLevelTo, 2);
    QCOMPARE(read.cSex, 'k');
    // When From equals To, the level shows once: "2", not "2-2".
    QCOMPARE(CConstraintsDlg::Describe(read), QString::fromUtf8("k, 2, »łowca«"));

    // A character no description can hold is refused, and nothing is taken.
    dialog.findChild<QLineEdit*>(QStringLiteral("editMatch"))->setText(QString::fromUtf8("łowca ★"));
    // The star has no Windows-1250 form, so GetConstraints fails and its error names the
    // character.
    QVERIFY(!dialog.GetConstraints(read, strError));
    QVERIFY(strError.contains(QString::fromUtf8("★")));
    dialog.findChild<QPushButton*>(QStringLiteral("btnClear"))->click();
    QVERIFY(dialog.GetConstraints(read, strError));
    // Clear resets everything: IsNone holds, and Describe gives an empty string.
    QVERIFY(read.IsNone());
    QCOMPARE(CConstraintsDlg::Describe(read), QString());
}

void TestWindowCommands::ConstraintsHoldAndShowInCaption()
{
    WriteBase(MixedDescriptions());
    OpenDialog();
    const QString strCaption = m_pDlg->windowTitle();
    DrawConstraints constraints;
    constraints.cSex = 'k';
    constraints.nLevelFrom = 7;
    constraints.nLevelTo = 10;
    constraints.strMatch = "\xB3owca";
    Commands().SetConstraints(constraints);
    // The caption gets " — ograniczenia: " plus the description, with levels 7 to 10 shown as
    // "7-10".
    QCOMPARE(m_pDlg->windowTitle(), strCaption + QString::fromUtf8(" — ograniczenia: k, 7-10, »łowca«"));

    // Two women hunters fit: ask for five, get those two, every time.
    for (int nRun = 0; nRun < 5; ++nRun) {
        // Five runs, so a lucky draw cannot pass.
        Generate(5);
        const QStringList entries = Entries(Report());
        QCOMPARE(entries.size(), 3); // and the shortage note
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(entries[i].contains(QString::fromUtf8("Płeć [k]")), qPrintable(entries[i]));
            QVERIFY2(entries[i].contains(QString::fromUtf8("łowca")), qPrintable(entries[i]));
            // The level is the number in "Specjalna [n]"; for example, "Specjalna [8]" gives 8.
            const int nLevel = entries[i].section(QStringLiteral("Specjalna ["), 1).section(u']', 0, 0).toInt();
            QVERIFY2(nLevel >= 7 && nLevel <= 10, qPrintable(entries[i]));
        }
    }
    // Empty constraints restore the caption and the full base, so all twelve descriptions can be
    // drawn.
    Commands().SetConstraints({});
    QCOMPARE(m_pDlg->windowTitle(), strCaption);
    Generate(12);
    QCOMPARE(Entries(Report()).size(), 12);
}

void TestWindowCommands::CampaignNeverRepeatsADescription()
{
    WriteBase(MixedDescriptions());
    OpenDialog();
    const QString strCampaign = m_pDir->filePath(QStringLiteral("kampania.txt"));
    // The first hook returns the campaign file's path where a file dialog would ask.
    Commands().SetHooks([&] { return strCampaign; }, {});
    const QString strCaption = m_pDlg->windowTitle();
    // The window's menu as it is when opened.
    const auto action = [this](const QString& strText) {
        // A fresh menu each time, so the item texts reflect the campaign state at that moment.
        QMenu menu;
        Commands().AddToWindowMenu(menu);
        for (QAction* pAction : menu.actions())
            if (pAction->text() == strText)
                return pAction;
        // qFatal ends the whole run when the item is missing.
        qFatal("no menu item %s", qPrintable(strText));
    };
    action(QStringLiteral("Kampania..."))->trigger();
    // Starting a campaign creates its file at once.
    QVERIFY(QFile::exists(strCampaign));
    QCOMPARE(m_pDlg->windowTitle(), strCaption + QString::fromUtf8(" — kampania: kampania.txt"));

    // Three reports of four take the whole base, no description twice.
    std::set<QString> seen;
    for (int nReport = 0; nReport < 3; ++nReport) {
        Generate(4);
        const QStringList entries = Entries(Report());
        QCOMPARE(entries.size(), 4);
        for (const QString& strEntry : entries)
            QVERIFY2(seen.insert(strEntry.section(QStringLiteral("\r\n"), 3)).second, qPrintable(strEntry));
    }
    // A reroll takes back the description it replaces from the campaign.
    QVERIFY(MenuOnContact(1));
    Commands().RerollAction()->trigger();
    // With all twelve used, the reroll shows one box saying nothing is left.
    QCOMPARE(m_boxes.size(), size_t(1)); // nothing is left to draw
    QVERIFY(m_boxes[0].strText.contains(QString::fromUtf8("Nie ma już")));

    // The command line reads the file as its own.
    QFile file(strCampaign);
    QVERIFY(file.open(QIODevice::ReadOnly));
    CCampaign campaign;
    int nBadLine = 0;
    QVERIFY(campaign.Parse(file.readAll().toStdString(), nBadLine));
    QCOMPARE(campaign.GetReports().size(), size_t(3));
    // All twelve descriptions were used across the three reports.
    QCOMPARE(campaign.GetUsedCount(), size_t(12));
    QVERIFY(RunCli({ QStringLiteral("campaign"), strCampaign })
                .contains("3 reports, 12 descriptions drawn; 0 of the 12 in the contact base are left"));

    // Ended, the window draws from the whole base again.
    action(QString::fromUtf8("Zakończ kampanię"))->trigger();
    QCOMPARE(m_pDlg->windowTitle(), strCaption);
    Generate(12);
    QCOMPARE(Entries(Report()).size(), 12);
}

void TestWindowCommands::HistoryReproducesViaCommandLine()
{
    WriteBase(MixedDescriptions());
    OpenDialog();
    // Fractional and negative values, so the history header must carry them exactly for the tool
    // to reproduce the report.
    const char* const pszCurveFields[] = { "editSpecialStart", "editSpecialEnd", "editSpecialNonlinearity",
        "editReliabilityStart", "editReliabilityEnd", "editReliabilityNonlinearity" };
    const char* const pszCurves[] = { "2.5", "9", "-1.3", "10", "1", "0.7" };
    for (int i = 0; i < 6; ++i)
        m_pDlg->findChild<QLineEdit*>(QString::fromLatin1(pszCurveFields[i]))
            ->setText(QString::fromLatin1(pszCurves[i]));
    // Chances are off; the header records this as chances=0, and the tool gets it as --no-chances.
    m_pDlg->findChild<QCheckBox*>(QStringLiteral("checkUseChances"))->setChecked(false);

    // Without a seed given, one with; with constraints and without; "Powiązania" squares the level.
    DrawConstraints hunters;
    hunters.nLevelFrom = 6;
    hunters.strMatch = "\xB3owc"; // "łowc"
    // Run 0 uses the dialog's own seed, run 1 a seed above 2^31, run 2 the hunters constraints,
    // and run 3 the Powiązania mode.
    for (int nRun = 0; nRun < 4; ++nRun) {
        if (nRun == 1)
            m_pDlg->Reseed(4000000000u);
        Commands().SetConstraints(nRun == 2 ? hunters : DrawConstraints());
        if (nRun == 3) {
            // Mode 0 with level 3 draws 3 × 3 = 9 contacts, which the header's count is checked
            // against below.
            m_pDlg->findChild<QComboBox*>(QStringLiteral("comboMode"))->setCurrentIndex(0);
            m_pDlg->findChild<QLineEdit*>(QStringLiteral("editLevel"))->setText(QStringLiteral("3"));
            m_pDlg->findChild<QPushButton*>(QStringLiteral("btnGenerate"))->click();
        } else {
            Generate(5);
        }
        // Waits until the history file is written before reading it.
        Commands().WaitForHistory();
        QFile file(Commands().CurrentHistoryFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray report;
        const std::map<QString, QString> header = ReadHeader(file.readAll(), report);
        // The file's body is the report in UTF-8, byte for byte.
        QCOMPARE(report, Report().toUtf8());
        if (nRun == 1)
            QCOMPARE(header.at(QStringLiteral("seed")), QStringLiteral("4000000000"));

        // Rebuilds a generate command from the header alone: sex and match only when they are set,
        // levels always.
        QStringList arguments { QStringLiteral("generate"),
            QStringLiteral("--seed=") + header.at(QStringLiteral("seed")),
            QStringLiteral("--count=") + header.at(QStringLiteral("count")),
            QStringLiteral("--special=") + header.at(QStringLiteral("special")),
            QStringLiteral("--reliability=") + header.at(QStringLiteral("reliability")) };
        if (header.at(QStringLiteral("chances")) == QStringLiteral("0"))
            arguments << QStringLiteral("--no-chances");
        if (!header.at(QStringLiteral("sex")).isEmpty())
            arguments << QStringLiteral("--sex=") + header.at(QStringLiteral("sex"));
        arguments << QStringLiteral("--levels=") + header.at(QStringLiteral("levels"));
        if (!header.at(QStringLiteral("match")).isEmpty())
            arguments << QStringLiteral("--match=") + header.at(QStringLiteral("match"));
        // The tool must print the same report.
        QCOMPARE(RunCli(arguments), report);
        QCOMPARE(header.at(QStringLiteral("count")), nRun == 3 ? QStringLiteral("9") : QStringLiteral("5"));
    }
}

void TestWindowCommands::HistoryReopensAndKeepsTheLatest()
{
    WriteBase(MixedDescriptions());
    OpenDialog();
    Generate(3);
    const QString strFirst = Report();
    const QString strFirstFile = Commands().CurrentHistoryFile();
    Generate(4);
    Commands().WaitForHistory();
    // Both reports are kept as separate files.
    QCOMPARE(Commands().GetHistoryStore().List().size(), 2);

    // The second hook returns the first file where a history picker would ask.
    Commands().SetHooks({}, [&] { return strFirstFile; });
    Commands().HistoryAction()->trigger();
    // Once reopened, the window shows the first report again.
    QCOMPARE(Report(), strFirst);
    // The seed gave the same contacts: they can be drawn again.
    QVERIFY(MenuOnContact(2));
    QVERIFY(Commands().RerollAction()->isEnabled());
    Commands().RerollAction()->trigger();
    const QString strRerolled = Report();
    QVERIFY(strRerolled != strFirst);

    // Closed with Esc, the window's last word is in the history.
    QTest::keyClick(m_pDlg.get(), Qt::Key_Escape);
    QVERIFY(!m_pDlg->isVisible());
    m_pDlg.reset();
    QFile file(strFirstFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray report;
    const std::map<QString, QString> header = ReadHeader(file.readAll(), report);
    QCOMPARE(QString::fromUtf8(report), strRerolled);
    QCOMPARE(header.at(QStringLiteral("rerolled")), QStringLiteral("2"));
}

void TestWindowCommands::HistoryKeepsTheNewest()
{
    const QString strFolder = m_pDir->filePath(QStringLiteral("history"));
    QVERIFY(QDir().mkpath(strFolder));
    // Older reports than any the clock makes now.
    for (int i = 0; i < CHistoryStore::kKept; ++i) {
        QFile file(QDir(strFolder).filePath(QStringLiteral("20000101-000000-%1-1.txt").arg(i, 3, 10, QChar(u'0'))));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const CHistoryStore store(strFolder);
    HistoryEntry entry;
    entry.strReport = "raport\r\n";
    // One more file puts the count over kKept, so the oldest, numbered 000, is pruned.
    const QString strNew = store.Add(entry);
    const QStringList files = store.List();
    QCOMPARE(files.size(), CHistoryStore::kKept);
    // List returns the newest first.
    QCOMPARE(files.constFirst(), strNew);
    QVERIFY(!files.contains(QDir(strFolder).filePath(QStringLiteral("20000101-000000-000-1.txt"))));
    QVERIFY(files.contains(QDir(strFolder).filePath(QStringLiteral("20000101-000000-001-1.txt"))));

    // Off, nothing is written.
    WriteBase(MixedDescriptions());
    OpenDialog();
    // The store holding the new file is given to the dialog, and then history is turned off.
    Commands().SetHistoryStore(store);
    Commands().SetHistoryEnabled(false);
    Generate(2);
    // The newest file is still the one added above.
    QCOMPARE(store.List().constFirst(), strNew);
    QVERIFY(Commands().CurrentHistoryFile().isEmpty());
}

void TestWindowCommands::HistoryBoundInBytes_data()
{
    // The files' sizes, oldest first, and how many of the newest stay.
    QTest::addColumn<QList<qint64>>("sizes");
    QTest::addColumn<int>("nKept");
    const qint64 nBound = CHistoryStore::kKeptBytes;
    // kKept + 3 files of 10 bytes each: the count limit cuts them at kKept.
    QTest::newRow("many small ones") << QList<qint64>(CHistoryStore::kKept + 3, 10) << CHistoryStore::kKept;
    // Newest first, B/4 + B/2 = 3B/4 fits, but adding B/2 makes 5B/4, over the bound, so 2 stay.
    QTest::newRow("a few large ones") << QList<qint64> { nBound / 2, nBound / 2, nBound / 2, nBound / 4 } << 2;
    // Exactly B still fits, so the bound is inclusive.
    QTest::newRow("just the bound") << QList<qint64> { nBound / 2, nBound / 2 } << 2;
    // The two newest reach B exactly; one more byte is over, so the oldest goes.
    QTest::newRow("a byte over") << QList<qint64> { 1, nBound / 2, nBound / 2 } << 2;
    // The oldest go first: a small file older than one dropped goes too.
    QTest::newRow("small behind large") << QList<qint64> { 10, nBound, 10, nBound / 2 } << 2;
    // The newest file stays, even alone above the bound.
    QTest::newRow("newest alone above") << QList<qint64> { 10, nBound + 1 } << 1;
}

void TestWindowCommands::HistoryBoundInBytes()
{
    QFETCH(QList<qint64>, sizes);
    QFETCH(int, nKept);
    const QDir folder(m_pDir->filePath(QStringLiteral("history")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    QStringList names;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        // Prepended so that names runs newest first, the same order QDir::Name | QDir::Reversed
        // gives below.
        names.prepend(QStringLiteral("20000101-000000-%1-1.txt").arg(i, 3, 10, QChar(u'0')));
        // Sparse: the size counts, not the blocks.
        QFile file(folder.filePath(names.constFirst()));
        // resize extends the empty file to the wanted size without writing its bytes.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(sizes[i]));
    }
    // A file still being written, under its temporary name, does not count.
    QFile temporary(folder.filePath(QStringLiteral(".merovil-0123456789abcdef.tmp")));
    // A temporary file as large as the whole bound; if it counted, fewer files would stay.
    QVERIFY(temporary.open(QIODevice::WriteOnly) && temporary.resize(CHistoryStore::kKeptBytes));
    CHistoryStore(folder.path()).Prune();
    QCOMPARE(
        folder.entryList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name | QDir::Reversed), names.mid(0, nKept));
}

void TestWindowCommands::HistoryWrittenWholeOnClose()
{
    // Large enough that writing it takes a while; the window goes at once.
    std::string strDescriptions;
    // 3000 descriptions of more than 4000 bytes each.
    for (int i = 0; i < 3000; ++i)
        strDescriptions += "@poziom:1-10 plec:m\r\nOpis " + std::to_string(i) + ": " + std::string(4000, 'x') + "\r\n";
    WriteBase(strDescriptions);
    OpenDialog();
    Generate(3);
    const QString strFirstFile = Commands().CurrentHistoryFile();
    // 3000 contacts make a report of more than 3000 × 4000 bytes, which is checked below.
    Generate(3000);
    const QString strFile = Commands().CurrentHistoryFile();
    QVERIFY(strFile != strFirstFile);
    // The window is destroyed right after the draw, and its history file must still be complete.
    m_pDlg.reset();
    // The window is gone: the command line tells what the file must hold.
    HistoryEntry entry;
    QVERIFY(CHistoryStore::Read(strFile, entry));
    QCOMPARE(entry.nCount, 3000);
    // Arguments rebuilds the command line from the stored entry, and the tool's output is what the
    // file must hold.
    const QByteArray expected = RunCli(QStringList { QStringLiteral("generate") } + CHistoryStore::Arguments(entry));
    QVERIFY(expected.size() > 3000 * 4000);
    QVERIFY(QByteArray::fromStdString(entry.strReport) == expected);
    // Written after the first: the newest is the last report.
    QCOMPARE(CHistoryStore(QFileInfo(strFile).path()).List(), QStringList({ strFile, strFirstFile }));
}

int main(int argc, char** argv)
{
    // The program's own application object is created before the test runs, and qExec still
    // receives argc and argv.
    CContactGenApp app(argc, argv);
    TestWindowCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowCommandsTest.moc"
