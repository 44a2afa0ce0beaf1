#pragma once

#include <QRect>

// Layouts are written in dialog units of the 8-point dialog font, whose base
// units are 6 x 13 pixels. This is the program's one conversion to pixels.
namespace DialogUnits
{
inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 13;

// nNumber * nNumerator / nDenominator rounded half away from zero, as the
// Windows MulDiv does.
int MulDiv(int nNumber, int nNumerator, int nDenominator);

int ToPixelsX(int nDialogUnits);
int ToPixelsY(int nDialogUnits);

// A rectangle given as x, y, width, height in dialog units: left and top
// from x and y, right and bottom from x + width and y + height.
QRect ToPixels(int x, int y, int cx, int cy);
}
