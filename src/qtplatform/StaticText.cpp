/*
 * Draws a label's plain text line by line with QTextLayout, each line one dialog line spacing
 * below the last, and can shrink the font until the text fits the contents rectangle. Layout
 * serves both measuring and painting. DrawingFont picks the font and caches it in m_drawing until
 * the text, size, font or wrap setting changes.
 */
#include "qtplatform/StaticText.h"

#include "qtplatform/DialogFont.h"

#include <QFontInfo>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace
{
// Below this a text is no longer worth reading.
constexpr int kSmallestPixelSize = 6;
}

CStaticText::CStaticText(QWidget* pParent)
    : QLabel(pParent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void CStaticText::SetShrinkToFit(bool bShrinkToFit)
{
    m_bShrinkToFit = bShrinkToFit;
    // The cached font was chosen under the old setting, so it is dropped.
    m_drawing.reset();
    update();
}

QSize CStaticText::Layout(const QFont& font, int nWidth, QPainter* pPainter) const
{
    const int nPitch = DialogUnits::LineSpacing(font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(wordWrap() && nWidth >= 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    // A negative width lays out one line per paragraph: no wrapping, and a width too large to
    // limit anything.
    const qreal dLineWidth = nWidth >= 0 ? nWidth : 1e6;

    int nWidest = 0;
    int y = 0;
    for (const QString& strParagraph : text().split(QLatin1Char('\n'))) {
        QTextLayout layout(strParagraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(dLineWidth);
            line.setPosition(QPointF(0, y));
            nWidest = std::max(nWidest, static_cast<int>(std::ceil(line.naturalTextWidth())));
            // Steps by the fixed pitch rather than the line's own height, so the returned height
            // is the line count times the pitch.
            y += nPitch;
        }
        layout.endLayout();
        if (pPainter)
            layout.draw(pPainter, contentsRect().topLeft());
    }
    return QSize(nWidest, y);
}

bool CStaticText::Fits(const QFont& font) const
{
    const QRect rc = contentsRect();
    const QSize extent = Layout(font, wordWrap() ? rc.width() : -1);
    return extent.width() <= rc.width() && extent.height() <= rc.height();
}

QFont CStaticText::DrawingFont() const
{
    if (m_drawing && m_drawing->strText == text() && m_drawing->size == size() && m_drawing->fontControl == font()
        && m_drawing->bWordWrap == wordWrap())
        return m_drawing->font;
    m_drawing = Drawing { text(), size(), font(), wordWrap(), font() };
    QFont& drawing = m_drawing->font;
    if (!m_bShrinkToFit || text().isEmpty() || Fits(drawing))
        return drawing;
    // A font set in points reports no pixel size (-1), so its size on screen is asked of
    // QFontInfo.
    const int nSize = drawing.pixelSize() > 0 ? drawing.pixelSize() : QFontInfo(drawing).pixelSize();
    // E.g. 12 px does not fit: tries 11, 10 and on down to 6; if none fits, 6 is kept.
    for (int nSmaller = nSize - 1; nSmaller >= kSmallestPixelSize; --nSmaller) {
        drawing.setPixelSize(nSmaller);
        if (Fits(drawing))
            break;
    }
    return drawing;
}

int CStaticText::heightForWidth(int nWidth) const
{
    const QMargins margins = contentsMargins();
    // Margins come off the width before layout and are added back to the height.
    return Layout(DrawingFont(), std::max(0, nWidth - margins.left() - margins.right())).height() + margins.top()
        + margins.bottom();
}

QSize CStaticText::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return Layout(DrawingFont(), -1).grownBy(margins);
}

void CStaticText::paintEvent(QPaintEvent* /*pEvent*/)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    Layout(DrawingFont(), wordWrap() ? contentsRect().width() : -1, &painter);
}
