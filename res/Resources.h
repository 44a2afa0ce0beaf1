#pragma once

#include <QIcon>
#include <QString>

// The program's icons and string table, looked up by resource id.
namespace Resources
{
inline constexpr int kIconApp = 128;
inline constexpr int kIconReload = 138;
inline constexpr int kIconAbout = 142;

inline constexpr int kStringAboutMenu = 101;

// A null icon when nId names no icon.
QIcon LoadIcon(int nId);

// An empty string when nId names no string.
QString LoadString(int nId);
}
