#include "app/ContactGenApp.h"

#include "app/ContactGenDlg.h"

#include <QLibraryInfo>
#include <QString>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace
{
// The desktop entry that is installed for the program.
constexpr char kDesktopFileName[] = "org.example.merovil";
}

CContactGenApp::CContactGenApp(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // No name of our own: the title of message boxes is the executable's name.
    // The desktop entry's name lets a Wayland desktop match the window to its icon.
    setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    // The program speaks Polish whatever the user's locale, and so do Qt's own
    // texts: the context menus of the fields and of the report box.
    if (m_translatorQt.load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_translatorQt);
}

CContactGenApp::~CContactGenApp() = default;

std::optional<int> CContactGenApp::HandleArguments(
    int argc, const char* const* argv, std::ostream& out, std::ostream& err, StartOptions& options)
{
    std::optional<std::string_view> seedText;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            out << "merovil " MEROVIL_VERSION "\n";
            return 0;
        }
        if (arg == "--help") {
            out << "Usage: merovil [--help] [--version] [--seed N]\n"
                   "Opens Merovil's window, which draws random contacts for Ferrodome game masters.\n"
                   "The contact base is the first Dane folder found: in the working directory, in\n"
                   "$XDG_DATA_HOME/merovil (~/.local/share/merovil), in merovil/ under each folder of\n"
                   "$XDG_DATA_DIRS, then in share/merovil of the prefix merovil is installed in.\n"
                   "'merovil-cli data' shows which one; 'merovil-cli data --copy' makes a copy to edit.\n"
                   "\n"
                   "  --help      print this text and exit\n"
                   "  --version   print the version and exit\n"
                   "  --seed N    start the random numbers from N (0 to 4294967295) instead of the\n"
                   "              clock: the first report is the one 'merovil-cli generate --seed N'\n"
                   "              makes with the same settings\n";
            return 0;
        }
        // As the command line takes it: "--seed N" or "--seed=N", the last one counts.
        if (arg == "--seed") {
            if (i + 1 == argc) {
                err << "merovil: --seed needs a value\n";
                return 2;
            }
            seedText = argv[++i];
        } else if (arg.starts_with("--seed=")) {
            seedText = arg.substr(std::string_view("--seed=").size());
        }
    }
    if (seedText) {
        std::uint32_t nSeed = 0;
        const char* pEnd = seedText->data() + seedText->size();
        const auto result = std::from_chars(seedText->data(), pEnd, nSeed);
        if (seedText->empty() || result.ec != std::errc() || result.ptr != pEnd) {
            err << "merovil: --seed: '" << *seedText << "' is not a whole number from 0 to 4294967295\n";
            return 2;
        }
        options.nSeed = nSeed;
    }
    return std::nullopt;
}

bool CContactGenApp::LacksDisplay(int argc, const char* const* argv, const Getenv& lookUp)
{
    // The platform as Qt chooses it: the last -platform (or --platform)
    // argument, else QT_QPA_PLATFORM, else the build's default, xcb.
    std::optional<std::string> platforms;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform")
            platforms = argv[++i];
    }
    if (!platforms)
        platforms = lookUp("QT_QPA_PLATFORM");
    if (platforms && !platforms->empty()) {
        // "wayland;xcb" tries each in turn; "xcb:option" carries options.
        std::string_view rest = *platforms;
        while (!rest.empty()) {
            const std::size_t nEnd = rest.find(';');
            std::string_view name = rest.substr(0, nEnd);
            name = name.substr(0, name.find(':'));
            // offscreen, minimal, vnc, eglfs and the like need no display server.
            if (!name.empty() && name != "xcb" && !name.starts_with("wayland"))
                return false;
            rest = nEnd == std::string_view::npos ? std::string_view() : rest.substr(nEnd + 1);
        }
    }
    const auto isSet = [&lookUp](const char* pszName) {
        const std::optional<std::string> value = lookUp(pszName);
        return value && !value->empty();
    };
    return !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY");
}

const char* CContactGenApp::NoDisplayMessage()
{
    return "merovil: cannot open a display (DISPLAY is not set); use merovil-cli for the command line\n";
}

bool CContactGenApp::EnterDataFolder(const CDataLocation::Environment& environment, std::ostream& err)
{
    const CDataLocation::Result result = CDataLocation(environment).Find();
    if (result.found) {
        std::error_code error;
        std::filesystem::current_path(result.found->folder, error);
        if (!error)
            return true;
        err << "merovil: cannot enter " << result.found->folder.string() << ": " << error.message() << '\n';
        return false;
    }
    CDataLocation::WriteNotFound(err, "merovil", result);
    return false;
}

bool CContactGenApp::InitInstance()
{
    std::ostringstream search;
    const bool bEntered = EnterDataFolder(CDataLocation::Environment::OfProcess(), search);
    std::cerr << search.str();
    CContactGenDlg dlg;
    if (!bEntered)
        dlg.SetSearchFailure(QString::fromStdString(search.str()));
    if (m_StartOptions.nSeed)
        dlg.Reseed(*m_StartOptions.nSeed);
    dlg.DoModal();
    m_nExitCode = dlg.HasLoadFailed() ? 1 : 0;
    return false;
}

int CContactGenApp::Run()
{
    InitInstance();
    return ExitInstance();
}
