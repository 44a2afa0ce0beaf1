#pragma once

// Values of the drawing attributes, numbered as the Windows drawing interface
// numbers them, so that code drawn after that model reads the same.
namespace Gdi
{
// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;

// Text alignment: one horizontal and one vertical flag, or-ed together.
inline constexpr unsigned TA_LEFT = 0;
inline constexpr unsigned TA_RIGHT = 2;
inline constexpr unsigned TA_CENTER = 6;
inline constexpr unsigned TA_TOP = 0;
inline constexpr unsigned TA_BOTTOM = 8;
inline constexpr unsigned TA_BASELINE = 24;

// Font weights.
inline constexpr int FW_NORMAL = 400;
}
