#include "app/ContactGenApp.h"

#include <iostream>

int main(int argc, char** argv)
{
    // Answered before Qt starts: no display is needed for them.
    if (const auto nExit = CContactGenApp::HandleInfoArguments(argc, argv, std::cout))
        return *nExit;
    CContactGenApp app(argc, argv);
    return app.Run();
}
