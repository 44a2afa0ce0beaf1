// Shows the About box for looking at it: about-shot [picture.png]
// With a file name the box is drawn into that file and the program ends;
// without one the box stays open until it is closed.
#include "about/AboutDlg.h"
#include "res/Resources.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CAboutDlg dlg;
    if (argc < 2)
        return dlg.DoModal() >= 0 ? 0 : 1;

    const QString strPath = QString::fromLocal8Bit(argv[1]);
    QTimer::singleShot(300, &dlg, [&dlg, strPath] {
        bool bSaved = dlg.grab().save(strPath);
        // The three icons, eight times enlarged, next to the box's picture.
        const QString strIcons = strPath.left(strPath.size() - 4) + QStringLiteral("-icons.png");
        QImage icons(4 * 8 * 32 + 40, 8 * 32, QImage::Format_ARGB32);
        icons.fill(QColor(212, 208, 200));
        QPainter painter(&icons);
        int x = 0;
        const std::pair<int, int> shown[] = { { Resources::kIconApp, 32 }, { Resources::kIconApp, 16 },
            { Resources::kIconReload, 16 }, { Resources::kIconAbout, 16 } };
        for (const auto& [nId, nSize] : shown) {
            const QPixmap pixmap = Resources::LoadIcon(nId).pixmap(nSize, nSize);
            painter.drawImage(QRect(x, 0, nSize * 8, nSize * 8), pixmap.toImage());
            x += nSize * 8 + 10;
        }
        painter.end();
        bSaved = icons.save(strIcons) && bSaved;
        dlg.done(bSaved ? 0 : 1);
    });
    const int nResult = dlg.DoModal();
    if (nResult != 0)
        std::fprintf(stderr, "about-shot: cannot write %s\n", argv[1]);
    return nResult;
}
