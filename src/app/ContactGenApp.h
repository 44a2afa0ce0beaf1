#pragma once

#include "base/DataLocation.h"

#include <QApplication>
#include <QTranslator>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

// The program: runs the main dialog once and ends when it closes.
class CContactGenApp final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CContactGenApp)

public:
    // What the command line asks of a run of the window.
    struct StartOptions
    {
        // --seed: the random numbers start from it, so that the first report
        // is the one merovil-cli generate --seed makes; none: from the clock.
        std::optional<std::uint32_t> nSeed;
    };

    CContactGenApp(int& argc, char** argv);
    ~CContactGenApp() override;

    // --version, --help and --seed, read before any window exists. The exit
    // code when the run ends here: 0 after the version or the help on out, 2
    // after a wrong --seed on err. Nothing for a run of the window, which
    // options then describes. Other arguments are left to Qt.
    static std::optional<int> HandleArguments(
        int argc, const char* const* argv, std::ostream& out, std::ostream& err, StartOptions& options);

    void SetStartOptions(const StartOptions& options) { m_StartOptions = options; }

    // Reads a variable of the environment; nothing when it is not set.
    using Getenv = std::function<std::optional<std::string>(const char* pszName)>;

    // Whether Qt would look for an X11 or Wayland display that is not there:
    // no platform plugin asked for (-platform, QT_QPA_PLATFORM) other than
    // xcb or wayland, and neither DISPLAY nor WAYLAND_DISPLAY set. Qt would
    // abort then; the caller says so in one line and exits instead.
    static bool LacksDisplay(int argc, const char* const* argv, const Getenv& lookUp);
    // The line that says so, with its line end.
    static const char* NoDisplayMessage();

    // Makes the folder that holds the contact base (see CDataLocation) the
    // working directory, so that the dialog, its reload and the About box's
    // manual all read that place. False when there is none: err then lists
    // the places tried, and the dialog's load fails as it would on Windows.
    static bool EnterDataFolder(const CDataLocation::Environment& environment, std::ostream& err);

    // Runs the main dialog modally; always false: there is no loop of our own afterwards.
    bool InitInstance();

    // The exit code: 1 when a load of the contact base failed and ended the dialog, else 0.
    int ExitInstance() const { return m_nExitCode; }

    // The whole run; the exit code.
    int Run();

private:
    QTranslator m_translatorQt;
    StartOptions m_StartOptions;
    int m_nExitCode = 0;
};
