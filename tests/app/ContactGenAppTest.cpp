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

// Runs inside the program's own application object, as the window does.
class TestContactGenApp final : public QObject
{
    Q_OBJECT

private slots:
    void InfoArguments_data();
    void InfoArguments();
    void DesktopFileNameIsTheInstalledEntry();
    void ContextMenusArePolish();
    void EntersTheFolderOfTheContactBase();

private:
    // The menu's entries without accelerator marks and shortcuts.
    static QStringList EntryTexts(QMenu* pMenu);
};

void TestContactGenApp::InfoArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("nExit"); // -1: no answer, the window runs
    QTest::addColumn<QString>("strStart"); // what the output starts with
    const QString strVersion = QStringLiteral("merovil ") + QStringLiteral(MEROVIL_VERSION) + QLatin1Char('\n');
    QTest::newRow("version") << QStringList { QStringLiteral("--version") } << 0 << strVersion;
    QTest::newRow("help") << QStringList { QStringLiteral("--help") } << 0 << QStringLiteral("Usage: merovil ");
    QTest::newRow("after Qt's own options") << QStringList { QStringLiteral("-platform"), QStringLiteral("offscreen"),
        QStringLiteral("--version") } << 0 << strVersion;
    QTest::newRow("nothing") << QStringList {} << -1 << QString();
    QTest::newRow("something else") << QStringList { QStringLiteral("--versions") } << -1 << QString();
}

void TestContactGenApp::InfoArguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, nExit);
    QFETCH(QString, strStart);
    std::vector<std::string> words { "merovil" };
    for (const QString& strArg : args)
        words.push_back(strArg.toStdString());
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());

    std::ostringstream out;
    const auto result = CContactGenApp::HandleInfoArguments(static_cast<int>(argv.size()), argv.data(), out);
    QCOMPARE(result.value_or(-1), nExit);
    QVERIFY2(QString::fromStdString(out.str()).startsWith(strStart), out.str().c_str());
    if (strStart.isEmpty())
        QCOMPARE(out.str(), std::string());
    if (nExit == 0 && args.contains(QStringLiteral("--version")))
        QVERIFY(QRegularExpression(QStringLiteral("^merovil \\d+\\.\\d+\\.\\d+\\n$"))
                    .match(QString::fromStdString(out.str()))
                    .hasMatch());
}

void TestContactGenApp::DesktopFileNameIsTheInstalledEntry()
{
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.example.merovil"));
    // The entry that the install puts in share/applications.
    QVERIFY(QFileInfo::exists(QStringLiteral(MEROVIL_TEST_DATA "/../../res/") + QGuiApplication::desktopFileName()
        + QStringLiteral(".desktop")));
}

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
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pl.qm")))
        QSKIP("Qt's Polish translations are not installed (Debian: qt6-translations-l10n)");

    // Whatever the locale the test runs in.
    QLineEdit edit;
    edit.setText(QStringLiteral("2.5"));
    std::unique_ptr<QMenu> pEditMenu(edit.createStandardContextMenu());
    const QStringList editTexts = EntryTexts(pEditMenu.get());
    for (const char* pszText : { "Cofnij", "Wytnij", "Skopiuj", "Wklej", "Zaznacz wszystko" })
        QVERIFY2(editTexts.contains(QString::fromUtf8(pszText)), qPrintable(editTexts.join(QLatin1Char('|'))));

    CReadOnlyEdit report;
    report.SetText(QStringLiteral("Raport\r\n"));
    std::unique_ptr<QMenu> pReportMenu(report.createStandardContextMenu());
    const QStringList reportTexts = EntryTexts(pReportMenu.get());
    for (const char* pszText : { "Skopiuj", "Zaznacz wszystko" })
        QVERIFY2(reportTexts.contains(QString::fromUtf8(pszText)), qPrintable(reportTexts.join(QLatin1Char('|'))));
    QVERIFY(!reportTexts.contains(QStringLiteral("Select All")));
}

void TestContactGenApp::EntersTheFolderOfTheContactBase()
{
    CTempDataDir root;
    const std::filesystem::path user = root.Path() / "share/merovil";
    std::filesystem::create_directories(user / "Dane");
    std::ofstream(user / "Dane/Opis.frd") << "@\nOpis\n";
    std::filesystem::create_directories(root.Path() / "cwd");

    CDataLocation::Environment environment;
    environment.strXdgDataHome = (root.Path() / "share").string();
    environment.strXdgDataDirs = (root.Path() / "system").string();
    environment.workingDirectory = root.Path() / "cwd";
    const QString strOld = QDir::currentPath();

    std::ostringstream err;
    QVERIFY(CContactGenApp::EnterDataFolder(environment, err));
    const QString strEntered = QDir::currentPath();
    QCOMPARE(err.str(), std::string());

    // Nothing anywhere: the working directory stays, and each place is named.
    std::filesystem::remove_all(user);
    QVERIFY(QDir::setCurrent(QString::fromStdString((root.Path() / "cwd").string())));
    std::ostringstream errNone;
    const bool bEntered = CContactGenApp::EnterDataFolder(environment, errNone);
    const QString strStayed = QDir::currentPath();
    QDir::setCurrent(strOld);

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

int main(int argc, char** argv)
{
    CContactGenApp app(argc, argv);
    TestContactGenApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "ContactGenAppTest.moc"
