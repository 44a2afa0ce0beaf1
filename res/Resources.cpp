#include "res/Resources.h"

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
QIcon LoadIcon(int nId)
{
    EnsureResources();
    switch (nId) {
    case kIconApp: {
        QIcon icon;
        icon.addFile(QStringLiteral(":/icons/app32.png"), QSize(32, 32));
        icon.addFile(QStringLiteral(":/icons/app16.png"), QSize(16, 16));
        return icon;
    }
    case kIconReload: return QIcon(QStringLiteral(":/icons/reload16.png"));
    case kIconAbout: return QIcon(QStringLiteral(":/icons/about16.png"));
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
