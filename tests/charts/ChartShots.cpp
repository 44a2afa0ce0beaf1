// Writes pictures of the charts in both views, for looking at them:
// chart-shots <output folder>. Each picture is also written four times enlarged.

#include "base/ContactBaseStats.h"
#include "charts/ExpStatic.h"
#include "charts/ODStatic.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace
{
// Renders the widget through its own paint path onto a magenta-filled image, at one device pixel
// per logical pixel, then writes name.png and name-x4.png. It returns false if either write fails,
// and because of && a failed first write also skips the enlarged one.
bool Save(QWidget& widget, const QString& strFolder, const QString& strName)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    image.fill(Qt::magenta); // shows any pixel the chart leaves unpainted
    widget.render(&image);
    const QString strPath = QDir(strFolder).filePath(strName);
    // FastTransformation repeats each pixel as a 4x4 block instead of blending, so single-pixel
    // details stay sharp.
    const QImage big = image.scaled(image.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return image.save(strPath + QStringLiteral(".png")) && big.save(strPath + QStringLiteral("-x4.png"));
}
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: chart-shots <output folder>\n", stderr);
        // Exit status 2 is for a wrong command line, and 1 is kept for failed writes.
        return 2;
    }
    const QString strFolder = QString::fromLocal8Bit(argv[1]);
    // Creates any missing parent folders too; if this fails, the saves below fail and the program
    // exits with 1.
    QDir().mkpath(strFolder);
    bool bOk = true;

    CODStatic bars;
    bars.resize(153, 91);
    ContactBaseStats stats;
    // Counts for levels 1 to 10 sit at the same indices, and the loop reads from index 1.
    const int nSample[11] = { 0, 12, 25, 31, 40, 28, 22, 15, 9, 4, 0 };
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        stats.nLevelCount[nLevel] = nSample[nLevel];
    bars.SetLevelValues(stats);
    // Results are and-ed rather than returned early, so every picture is still attempted after a
    // failure.
    bOk &= Save(bars, strFolder, QStringLiteral("chart-bars"));

    struct Curve
    {
        const char* pszName;
        double dStart, dEnd, dNonlinearity;
    };
    const Curve curves[] = {
        { "chart-curve-default", 1, 10, 2 },
        { "chart-curve-3-7-1", 3, 7, 1 },
        { "chart-curve-1-10-minus2", 1, 10, -2 },
        { "chart-curve-minus5-15-0", -5, 15, 0 },
    };
    for (const Curve& c : curves) {
        CExpStatic chart;
        chart.resize(162, 117);
        chart.SetCurve(c.dStart, c.dEnd, c.dNonlinearity);
        const QString strName = QString::fromLatin1(c.pszName);
        // Each curve is saved in display mode 1 and then in mode 0, the two views the file names
        // call histogram and plot.
        chart.m_nDisplayMode = 1;
        bOk &= Save(chart, strFolder, strName + QStringLiteral("-histogram"));
        chart.m_nDisplayMode = 0;
        bOk &= Save(chart, strFolder, strName + QStringLiteral("-plot"));
    }
    return bOk ? 0 : 1;
}
