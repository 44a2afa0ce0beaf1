#include "qtplatform/GroupBox.h"

#include "qtplatform/DialogFont.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace
{
// The caption's background starts this far from the frame's left line.
constexpr int kCaptionLeft = 6;
// Background beside the text on either side.
constexpr int kCaptionPadding = 1;
}

CGroupBox::CGroupBox(const QString& strTitle, QWidget* pParent)
    : QGroupBox(strTitle, pParent)
{ }

QRect CGroupBox::CaptionRect() const
{
    if (title().isEmpty())
        return QRect();
    const int nTextWidth = fontMetrics().horizontalAdvance(title());
    return QRect(kCaptionLeft, 0, nTextWidth + 2 * kCaptionPadding, DialogUnits::LineSpacing(font()));
}

void CGroupBox::paintEvent(QPaintEvent* /*pEvent*/)
{
    QPainter painter(this);
    const int nTop = DialogUnits::LineSpacing(font()) / 2;
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    // An outline covers one pixel more than the rectangle's size.
    painter.drawRect(QRect(0, nTop, width() - 1, height() - 1 - nTop));

    const QRect rcCaption = CaptionRect();
    if (rcCaption.isEmpty())
        return;
    painter.fillRect(rcCaption, palette().brush(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    // A face with room above its letters sets them lower than Tahoma does:
    // lifted to the caption's top, their tails stay clear of a control that
    // starts just under the caption's line, as the bar chart does.
    const QFontMetrics fm = fontMetrics();
    const int nLift = std::max(0, fm.ascent() + fm.tightBoundingRect(title()).top());
    painter.drawText(rcCaption.adjusted(kCaptionPadding, -nLift, -kCaptionPadding, -nLift),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}
