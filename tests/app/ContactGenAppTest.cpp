/*
 * Tests the application class's static helpers for command-line handling, display detection and
 * entering the data folder, plus settings that apply to the whole application, all inside one
 * CContactGenApp that main builds before QTest runs the slots. Each data-driven slot pairs a _data
 * method that builds rows with a body that rebuilds argv from std::string words, puts the program
 * name first, and calls the helper with string streams or a lookup lambda instead of the real
 * process state. EntersTheFolderOfTheContactBase changes the process working directory and saves
 * the old one in strOld so it can put it back before its final comparisons.
 */
#include "app/ContactGenApp.h"
#include "qtplatform/ReadOnlyEdit.h"
#include "support/TempDataDir.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Runs inside the program's own application object, as the window does.
class TestContactGenApp final : public QObject
{
    Q_OBJECT

private slots:
    void Arguments_data();
    void Arguments();
    void DesktopFileNameIsTheInstalledEntry();
    void ContextMenusArePolish();
    void EntersTheFolderOfTheContactBase();
    void LacksDisplay_data();
    void LacksDisplay();

private:
    // The menu's entries without accelerator marks and shortcuts.
    static QStringList EntryTexts(QMenu* pMenu);
};

// Rows set out where parsing stops and which option wins: an informational flag after Qt's own
// -platform option still answers, --help ahead of a malformed seed exits 0 with no error text, a
// later --seed replaces an earlier one, and each malformed seed exits 2 with a single error line
// and leaves no seed set.
void TestContactGenApp::Arguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("nExit"); // -1: no answer, the window runs
    QTest::addColumn<QString>("strStart"); // what the output starts with
    QTest::addColumn<QString>("strError"); // the whole error output
    QTest::addColumn<qint64>("nSeed"); // -1: none, the clock
    // The expected version line comes from the same MEROVIL_VERSION macro the build defines, so
    // the rows need no literal version; Arguments checks its shape on its own.
    const QString strVersion = QStringLiteral("merovil ") + QStringLiteral(MEROVIL_VERSION) + QLatin1Char('\n');
    // Splits the row's argument string on single spaces and drops empty pieces, so "" gives an
    // empty list; the program name is added later in Arguments, and returning the QTestData lets
    // each row stream its remaining four columns.
    const auto row = [](const char* pszName, const char* pszArgs) -> QTestData& {
        return QTest::newRow(pszName) << QString::fromLatin1(pszArgs).split(u' ', Qt::SkipEmptyParts);
    };
    row("version", "--version") << 0 << strVersion << QString() << qint64(-1);
    row("help", "--help") << 0 << QStringLiteral("Usage: merovil ") << QString() << qint64(-1);
    row("after Qt's own options", "-platform offscreen --version") << 0 << strVersion << QString() << qint64(-1);
    row("nothing", "") << -1 << QString() << QString() << qint64(-1);
    // An unknown word is neither an error nor a prefix match for --version: no output, no error
    // text, and the window still runs.
    row("something else", "--versions") << -1 << QString() << QString() << qint64(-1);
    row("seed", "--seed 7") << -1 << QString() << QString() << qint64(7);
    // 4294967295 is the largest 32-bit unsigned value, the top of the accepted range; 4294967296
    // in a later row is one past it.
    row("seed with =", "--seed=4294967295") << -1 << QString() << QString() << qint64(4294967295);
    // Seed 0 must come through as a set value, which is why the nSeed column marks absence with -1
    // rather than 0.
    row("seed zero among Qt's", "-platform offscreen --seed 0") << -1 << QString() << QString() << qint64(0);
    row("last seed counts", "--seed 1 --seed=2") << -1 << QString() << QString() << qint64(2);
    row("help before a wrong seed", "--help --seed x")
        << 0 << QStringLiteral("Usage: merovil ") << QString() << qint64(-1);
    // Every rejected seed shares this suffix after the raw value as typed, so the empty seed's
    // expected text has two quote marks side by side.
    const QString strNotSeed = QStringLiteral("' is not a whole number from 0 to 4294967295\n");
    row("seed too large", "--seed 4294967296")
        << 2 << QString() << QStringLiteral("merovil: --seed: '4294967296") + strNotSeed << qint64(-1);
    row("negative seed", "--seed -1") << 2 << QString() << QStringLiteral("merovil: --seed: '-1") + strNotSeed
                                      << qint64(-1);
    // +3 names a valid number but is still refused: only plain digits pass.
    row("seed with a sign", "--seed=+3") << 2 << QString() << QStringLiteral("merovil: --seed: '+3") + strNotSeed
                                         << qint64(-1);
    row("empty seed", "--seed=") << 2 << QString() << QStringLiteral("merovil: --seed: '") + strNotSeed << qint64(-1);
    row("seed with more", "--seed 7x") << 2 << QString() << QStringLiteral("merovil: --seed: '7x") + strNotSeed
                                       << qint64(-1);
    // A bare --seed at the end of the line gets its own message instead of the range message.
    row("seed without value", "--seed") << 2 << QString() << QStringLiteral("merovil: --seed needs a value\n")
                                        << qint64(-1);
}

// Fills words completely before building argv, because pushing onto words afterwards could
// reallocate it and move the strings, leaving the c_str pointers in argv dangling.
void TestContactGenApp::Arguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, nExit);
    QFETCH(QString, strStart);
    QFETCH(QString, strError);
    QFETCH(qint64, nSeed);
    // Index 0 holds the program name, as in a real argv, so HandleArguments finds the user's words
    // from index 1 on.
    std::vector<std::string> words { "merovil" };
    for (const QString& strArg : args)
        words.push_back(strArg.toStdString());
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());

    // Output and errors go to string streams instead of the terminal so that each can be compared
    // whole.
    std::ostringstream out;
    std::ostringstream err;
    CContactGenApp::StartOptions options;
    const auto result = CContactGenApp::HandleArguments(static_cast<int>(argv.size()), argv.data(), out, err, options);
    // A result without a value means the program goes on to its window; value_or(-1) maps that
    // onto the row's -1.
    QCOMPARE(result.value_or(-1), nExit);
    QCOMPARE(QString::fromStdString(err.str()), strError);
    // An unset seed maps to -1 and a set one widens to qint64, so 4294967295 compares without
    // wrapping.
    QCOMPARE(options.nSeed ? qint64(*options.nSeed) : qint64(-1), nSeed);
    QVERIFY2(QString::fromStdString(out.str()).startsWith(strStart), out.str().c_str());
    // startsWith on an empty strStart matches any text, so an empty expectation is also checked as
    // no output at all.
    if (strStart.isEmpty())
        QCOMPARE(out.str(), std::string());
    // The version line must be three dot-separated numbers and nothing more, for example "merovil
    // 1.2.3" followed by one newline.
    if (nExit == 0 && args.contains(QStringLiteral("--version")))
        QVERIFY(QRegularExpression(QStringLiteral("^merovil \\d+\\.\\d+\\.\\d+\\n$"))
                    .match(QString::fromStdString(out.str()))
                    .hasMatch());
}

// Checks the desktop file name that the application object set, and that a file with that name
// plus .desktop exists in res, two levels above the test data folder.
void TestContactGenApp::DesktopFileNameIsTheInstalledEntry()
{
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.example.merovil"));
    // The entry that the install puts in share/applications.
    QVERIFY(QFileInfo::exists(QStringLiteral(MEROVIL_TEST_DATA "/../../res/") + QGuiApplication::desktopFileName()
        + QStringLiteral(".desktop")));
}

// Keeps each label's text before any tab, where a shortcut would follow, removes every ampersand,
// and drops actions with no text left, such as separators, so the entries can be compared as plain
// words.
QStringList TestContactGenApp::EntryTexts(QMenu* pMenu)
{
    QStringList texts;
    for (const QAction* pAction : pMenu->actions()) {
        QString strText = pAction->text().section(QLatin1Char('\t'), 0, 0);
        strText.remove(QLatin1Char('&'));
        if (!strText.isEmpty())
            texts.append(strText);
    }
    return texts;
}

void TestContactGenApp::ContextMenusArePolish()
{
    // The standard menu entries come from Qt's Polish translation file, so the slot skips when
    // that file is absent; otherwise the menus must be Polish whatever locale the test runs in.
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pl.qm")))
        QSKIP("Qt's Polish translations are not installed (Debian: qt6-translations-l10n)");

    // Whatever the locale the test runs in.
    QLineEdit edit;
    edit.setText(QStringLiteral("2.5"));
    // createStandardContextMenu gives the menu to the caller, so unique_ptr deletes it when the
    // slot ends.
    std::unique_ptr<QMenu> pEditMenu(edit.createStandardContextMenu());
    const QStringList editTexts = EntryTexts(pEditMenu.get());
    for (const char* pszText : { "Cofnij", "Wytnij", "Skopiuj", "Wklej", "Zaznacz wszystko" })
        QVERIFY2(editTexts.contains(QString::fromUtf8(pszText)), qPrintable(editTexts.join(QLatin1Char('|'))));

    CReadOnlyEdit report;
    report.SetText(QStringLiteral("Raport\r\n"));
    std::unique_ptr<QMenu> pReportMenu(report.createStandardContextMenu());
    const QStringList reportTexts = EntryTexts(pReportMenu.get());
    // The read-only report box offers only the copy and select-all entries of the writable edit's
    // list.
    for (const char* pszText : { "Skopiuj", "Zaznacz wszystko" })
        QVERIFY2(reportTexts.contains(QString::fromUtf8(pszText)), qPrintable(reportTexts.join(QLatin1Char('|'))));
    // The English label must be gone, so the read-only box's menu cannot have fallen back to
    // untranslated text.
    QVERIFY(!reportTexts.contains(QStringLiteral("Select All")));
}

// Builds a temporary tree and points the data-location environment at it instead of the real
// process environment. The first call must enter the user folder share/merovil and write no error;
// after that folder is removed, the second call must fail, stay in cwd, and name the places in
// search order: the working directory's Dane, the user's, the system one under merovil, and the
// install prefix's, reported as unknown here.
void TestContactGenApp::EntersTheFolderOfTheContactBase()
{
    CTempDataDir root;
    const std::filesystem::path user = root.Path() / "share/merovil";
    std::filesystem::create_directories(user / "Dane");
    // Only Opis.frd is written, and the first call still succeeds.
    std::ofstream(user / "Dane/Opis.frd") << "@\nOpis\n";
    std::filesystem::create_directories(root.Path() / "cwd");

    CDataLocation::Environment environment;
    environment.strXdgDataHome = (root.Path() / "share").string();
    // The system data list holds one directory that contains nothing, so it can never supply a
    // base.
    environment.strXdgDataDirs = (root.Path() / "system").string();
    environment.workingDirectory = root.Path() / "cwd";
    // Saved so the process directory can be put back before the comparisons at the end.
    const QString strOld = QDir::currentPath();

    std::ostringstream err;
    QVERIFY(CContactGenApp::EnterDataFolder(environment, err));
    const QString strEntered = QDir::currentPath();
    QCOMPARE(err.str(), std::string());

    // Nothing anywhere: the working directory stays, and each place is named.
    std::filesystem::remove_all(user);
    // Moves back to cwd first, because the successful call moved the process into the user folder.
    QVERIFY(QDir::setCurrent(QString::fromStdString((root.Path() / "cwd").string())));
    std::ostringstream errNone;
    const bool bEntered = CContactGenApp::EnterDataFolder(environment, errNone);
    const QString strStayed = QDir::currentPath();
    // Restored before the comparisons below, which return early when they fail and would otherwise
    // leave later slots inside the temporary folder.
    QDir::setCurrent(strOld);

    // The entered path was read right after the first call but is compared only now, after the
    // restore.
    QCOMPARE(strEntered, QString::fromStdString(user.string()));
    QVERIFY(!bEntered);
    QCOMPARE(strStayed, QString::fromStdString((root.Path() / "cwd").string()));
    QCOMPARE(errNone.str(),
        "merovil: no contact base found (a Dane folder with Opis.frd, Imiona.frd and Nazw.frd); looked in:\n  "
            + (root.Path() / "cwd/Dane").string() + ": no Dane folder\n  " + (user / "Dane").string()
            + ": no Dane folder\n  " + (root.Path() / "system/merovil/Dane").string()
            + ": no Dane folder\n  share/merovil/Dane of the prefix the program is installed in: the program's own "
              "path is unknown\n");
}

// Each row gives argv words and environment settings for LacksDisplay, which answers whether the
// program has nowhere to show its window. An empty DISPLAY counts as unset, a -platform argument
// (one or two dashes, even after --seed) overrides QT_QPA_PLATFORM, and a platform list passes
// when one of its entries, such as offscreen, needs no display.
void TestContactGenApp::LacksDisplay_data()
{
    QTest::addColumn<QString>("strArgs");
    QTest::addColumn<QString>("strEnvironment"); // NAME=VALUE with spaces between; NAME= is set but empty
    QTest::addColumn<bool>("bLacks");
    const auto row = [](const char* pszName, const char* pszArgs, const char* pszEnvironment, bool bLacks) {
        QTest::newRow(pszName) << QString::fromLatin1(pszArgs) << QString::fromLatin1(pszEnvironment) << bLacks;
    };
    row("nothing set", "", "", true);
    row("empty DISPLAY", "", "DISPLAY=", true);
    row("X11", "", "DISPLAY=:0", false);
    row("Wayland", "", "WAYLAND_DISPLAY=wayland-0", false);
    row("offscreen by the environment", "", "QT_QPA_PLATFORM=offscreen", false);
    row("offscreen by argument", "-platform offscreen", "", false);
    row("offscreen by the long argument", "--seed 3 --platform offscreen", "", false);
    // The xcb argument beats an offscreen environment, and with no DISPLAY set there is then no
    // display.
    row("argument over the environment", "-platform xcb", "QT_QPA_PLATFORM=offscreen", true);
    row("xcb with options", "", "QT_QPA_PLATFORM=xcb:nograb", true);
    // Neither entry in this list can run without a display variable here, so the fallback does not
    // help.
    row("Wayland, then X11", "", "QT_QPA_PLATFORM=wayland;xcb", true);
    row("Wayland, then offscreen", "", "QT_QPA_PLATFORM=wayland-egl;offscreen", false);
    row("empty platform", "", "QT_QPA_PLATFORM=", true);
    // -platform with no value after it is ignored, so QT_QPA_PLATFORM=minimal decides, and minimal
    // needs no display.
    row("-platform without its value", "-platform", "QT_QPA_PLATFORM=minimal", false);
}

// Passes lookUp in place of the process environment: a name missing from the row yields nullopt,
// while NAME= yields an empty string, keeping "unset" and "set but empty" apart as the rows need.
void TestContactGenApp::LacksDisplay()
{
    QFETCH(QString, strArgs);
    QFETCH(QString, strEnvironment);
    QFETCH(bool, bLacks);
    std::vector<std::string> words { "merovil" };
    // As in Arguments, words is filled before argv is built so the pointers stay valid.
    for (const QString& strArg : strArgs.split(u' ', Qt::SkipEmptyParts))
        words.push_back(strArg.toStdString());
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    const QStringList variables = strEnvironment.split(u' ', Qt::SkipEmptyParts);
    const auto lookUp = [&variables](const char* pszName) -> std::optional<std::string> {
        // Matching on NAME= rather than NAME stops a longer variable that begins with the same
        // letters from answering for it.
        const QString strPrefix = QString::fromLatin1(pszName) + QLatin1Char('=');
        for (const QString& strVariable : variables)
            if (strVariable.startsWith(strPrefix))
                return strVariable.mid(strPrefix.size()).toStdString();
        return std::nullopt;
    };
    QCOMPARE(CContactGenApp::LacksDisplay(static_cast<int>(argv.size()), argv.data(), lookUp), bLacks);
}

// The application object is built first and outlives qExec, so every slot runs inside it with its
// translations and desktop file name already set.
int main(int argc, char** argv)
{
    CContactGenApp app(argc, argv);
    TestContactGenApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "ContactGenAppTest.moc"
