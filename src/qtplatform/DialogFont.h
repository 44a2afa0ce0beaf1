#pragma once

#include <QFont>

namespace DialogUnits
{
// The 8-point dialog font whose base units are 6 x 13 pixels, for every
// dialog of the program. Needs a QGuiApplication.
QFont DialogFont();
}
