#include "app/ContactGenApp.h"

#include <iostream>

int main(int argc, char** argv)
{
    // Answered before Qt starts: no display is needed for them.
    CContactGenApp::StartOptions options;
    if (const auto nExit = CContactGenApp::HandleArguments(argc, argv, std::cout, std::cerr, options))
        return *nExit;
    CContactGenApp app(argc, argv);
    app.SetStartOptions(options);
    return app.Run();
}
