#include "res/Resources.h"

#include <initializer_list>

// The compiled resources live in a static library; naming their initialiser
// here makes the linker keep them and registers them before the first lookup.
static void EnsureResources()
{
    static const bool bDone = [] {
        Q_INIT_RESOURCE(merovil);
        return true;
    }();
    (void)bDone;
}

namespace Resources
{
namespace
{
// Every size drawn, so that a screen scaled by 1.5 or 2 gets a picture of its
// own pixel size instead of a small one blown up.
QIcon IconOfSizes(const char* pszName, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (const int nSize : sizes)
        icon.addFile(QStringLiteral(":/icons/%1%2.png").arg(QLatin1String(pszName)).arg(nSize), QSize(nSize, nSize));
    return icon;
}
}

QIcon LoadIcon(int nId)
{
    EnsureResources();
    switch (nId) {
    case kIconApp: return IconOfSizes("app", { 16, 32, 48, 64, 128 });
    case kIconReload: return IconOfSizes("reload", { 16, 24, 32, 48 });
    case kIconAbout: return IconOfSizes("about", { 16, 24, 32, 48 });
    default: return QIcon();
    }
}

QString LoadString(int nId)
{
    switch (nId) {
    case kStringAboutMenu: return QString::fromUtf8("&O programie...");
    default: return QString();
    }
}
}
