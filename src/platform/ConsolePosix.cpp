#include "platform/Console.h"

namespace Console
{
std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void UseBinaryOutput() { }
}
