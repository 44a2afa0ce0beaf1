#pragma once

// What the dialog tests check in every control of a dialog: where it is and
// whether its text has the room it needs.

#include "qtplatform/GroupBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>

namespace DialogChecks
{
// "key x,y wxh" for each control of the dialog, sorted; the key is the
// control's name, or for an unnamed label or frame its text.
inline QStringList ControlRects(const QWidget& dialog)
{
    QStringList rects;
    for (const QWidget* pControl : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (pControl->isWindow())
            continue;
        QString strKey = pControl->objectName();
        if (strKey.isEmpty()) {
            if (const auto* pLabel = qobject_cast<const QLabel*>(pControl))
                strKey = pLabel->text();
            else if (const auto* pGroup = qobject_cast<const QGroupBox*>(pControl))
                strKey = pGroup->title();
        }
        const QRect& rc = pControl->geometry();
        rects << QStringLiteral("%1 %2,%3 %4x%5").arg(strKey).arg(rc.x()).arg(rc.y()).arg(rc.width()).arg(rc.height());
    }
    rects.sort();
    return rects;
}

// The first row of each band of rows with dark pixels: one per line of text
// whose lines do not touch.
inline QList<int> InkBandTops(const QImage& image)
{
    QList<int> tops;
    bool bInk = false;
    for (int y = 0; y < image.height(); ++y) {
        bool bRowInk = false;
        for (int x = 0; x < image.width() && !bRowInk; ++x)
            bRowInk = qGray(image.pixel(x, y)) < 128;
        if (bRowInk && !bInk)
            tops.append(y);
        bInk = bRowInk;
    }
    return tops;
}

inline bool HasInkOutside(const QImage& image, const QRect& rc)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!rc.contains(x, y) && qGray(image.pixel(x, y)) < 200)
                return true;
    return false;
}

inline QStringList SortedRects(QStringList rects)
{
    rects.sort();
    return rects;
}

// The columns of a frame's caption line that hold ink, found in a picture of
// the frame alone: the dark pixels of that line that are not frame.
inline QRect CaptionInk(QGroupBox& group, int nLineHeight)
{
    QPalette palette = group.palette();
    palette.setColor(QPalette::Mid, QColor(255, 0, 0));
    palette.setColor(QPalette::Window, QColor(255, 255, 255));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    const QPalette old = group.palette();
    group.setPalette(palette);
    const QImage image = group.grab().toImage().convertToFormat(QImage::Format_RGB32);
    group.setPalette(old);
    QRect rcInk;
    for (int y = 0; y < std::min(nLineHeight, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor cr = image.pixelColor(x, y);
            if (cr.green() < 160 && cr.red() < 160) // ink, but not the red frame
                rcInk |= QRect(x, 0, 1, 1);
        }
    return rcInk;
}

// The controls of the dialog whose text does not fit the room the control
// has for it, each with how it overreaches: a label's or a link's every line
// its width (a word-wrapped one its height), a check box's or a button's
// text the part of the control the style leaves for text, and a frame's
// caption its top line, up to a pixel short of the right-hand line.
inline QStringList TextsThatDoNotFit(const QWidget& dialog, int nLineHeight)
{
    QStringList failures;
    for (QWidget* pControl : dialog.findChildren<QWidget*>()) {
        if (pControl->isWindow())
            continue;
        const QFontMetrics fm = pControl->fontMetrics();
        if (auto* pGroup = qobject_cast<CGroupBox*>(pControl)) {
            // The caption's background stops short of the right-hand line,
            // and the caption's ink lies on it.
            const QRect rcCaption = pGroup->CaptionRect();
            const QRect rcInk = CaptionInk(*pGroup, nLineHeight);
            if (rcCaption.right() > pGroup->width() - 2 || rcInk.left() < rcCaption.left()
                || rcInk.right() > rcCaption.right())
                failures << QStringLiteral("%1: caption %2..%3, ink %4..%5, frame %6 wide")
                                .arg(pGroup->title())
                                .arg(rcCaption.left())
                                .arg(rcCaption.right())
                                .arg(rcInk.left())
                                .arg(rcInk.right())
                                .arg(pGroup->width());
        } else if (const auto* pButton = qobject_cast<const QAbstractButton*>(pControl)) {
            if (pButton->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(pButton);
            option.text = pButton->text();
            const bool bCheck = qobject_cast<const QCheckBox*>(pButton) != nullptr;
            const QRect rcText = pButton->style()->subElementRect(
                bCheck ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, pButton);
            const int nAdvance = fm.horizontalAdvance(pButton->text());
            if (nAdvance > rcText.width())
                failures << QStringLiteral("%1: %2 > %3").arg(pButton->text()).arg(nAdvance).arg(rcText.width());
        } else if (const auto* pLabel = qobject_cast<const QLabel*>(pControl)) {
            if (pLabel->wordWrap()) {
                if (pLabel->heightForWidth(pLabel->width()) > pLabel->height())
                    failures << QStringLiteral("%1: taller than %2").arg(pLabel->text()).arg(pLabel->height());
                continue;
            }
            const QStringList lines = pLabel->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString& strLine : lines) {
                const int nAdvance = fm.horizontalAdvance(strLine);
                if (nAdvance > pLabel->contentsRect().width())
                    failures << QStringLiteral("%1: %2 > %3").arg(strLine).arg(nAdvance).arg(pLabel->width());
            }
        }
    }
    return failures;
}
}
