#pragma once

#include "base/DataLocation.h"

#include <QApplication>
#include <QTranslator>

#include <iosfwd>
#include <optional>

// The program: runs the main dialog once and ends when it closes.
class CContactGenApp final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CContactGenApp)

public:
    CContactGenApp(int& argc, char** argv);
    ~CContactGenApp() override;

    // --version and --help, answered on out before any window exists; the
    // exit code then, nothing for a run of the window.
    static std::optional<int> HandleInfoArguments(int argc, const char* const* argv, std::ostream& out);

    // Makes the folder that holds the contact base (see CDataLocation) the
    // working directory, so that the dialog, its reload and the About box's
    // manual all read that place. False when there is none: err then lists
    // the places tried, and the dialog's load fails as it would on Windows.
    static bool EnterDataFolder(const CDataLocation::Environment& environment, std::ostream& err);

    // Runs the main dialog modally; always false: there is no loop of our own afterwards.
    bool InitInstance();

    // The whole run; the exit code.
    int Run();

private:
    QTranslator m_translatorQt;
};
