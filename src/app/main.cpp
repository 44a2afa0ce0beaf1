#include "app/ContactGenApp.h"

int main(int argc, char** argv)
{
    CContactGenApp app(argc, argv);
    return app.Run();
}
