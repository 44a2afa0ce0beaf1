#include "app/ContactGenApp.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

int main(int argc, char** argv)
{
    // Answered before Qt starts: no display is needed for them.
    CContactGenApp::StartOptions options;
    if (const auto nExit = CContactGenApp::HandleArguments(argc, argv, std::cout, std::cerr, options))
        return *nExit;
#ifdef __linux__
    // Qt aborts without a display, with a core dump and a hint to reinstall.
    const auto lookUp = [](const char* pszName) -> std::optional<std::string> {
        if (const char* pszValue = std::getenv(pszName))
            return std::string(pszValue);
        return std::nullopt;
    };
    if (CContactGenApp::LacksDisplay(argc, argv, lookUp)) {
        std::cerr << CContactGenApp::NoDisplayMessage();
        return 1;
    }
#endif
    CContactGenApp app(argc, argv);
    app.SetStartOptions(options);
    return app.Run();
}
