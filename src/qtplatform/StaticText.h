#pragma once

#include <QFont>
#include <QLabel>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

// A static text control as dialogs have it: plain text, left-aligned lines
// from the top, one line feed a line, spaced by the font's own line spacing
// (DialogUnits::LineSpacing) rather than Qt's tighter one. With word wrap,
// long lines break between words. With shrink to fit, a text that would not
// fit the control whole is written in the largest smaller size that does.
class CStaticText final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CStaticText)

public:
    explicit CStaticText(QWidget* pParent = nullptr);

    void SetShrinkToFit(bool bShrinkToFit);
    bool IsShrinkToFit() const { return m_bShrinkToFit; }

    // The font the text is written in: the control's own, or with shrink to
    // fit the largest one of the same face, no larger, that fits.
    QFont DrawingFont() const;

    bool hasHeightForWidth() const override { return wordWrap(); }
    int heightForWidth(int nWidth) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    // Lays the text out in font at nWidth pixels (no limit when negative):
    // the widest line and the height of all lines. Draws it too when
    // pPainter is given.
    QSize Layout(const QFont& font, int nWidth, QPainter* pPainter = nullptr) const;
    bool Fits(const QFont& font) const;

    bool m_bShrinkToFit = false;
    // The drawing font is worked out again only when what it depends on changes.
    struct Drawing
    {
        QString strText;
        QSize size;
        QFont fontControl;
        bool bWordWrap = false;
        QFont font;
    };
    mutable std::optional<Drawing> m_drawing;
};
