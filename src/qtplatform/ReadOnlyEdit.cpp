#include "qtplatform/ReadOnlyEdit.h"

#include "qtplatform/DialogFont.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QMenu>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

// Qt lays the lines of a plain text out at its own line height, which for
// some faces (Tahoma among them) is smaller than their glyphs. This layout
// moves them to the face's full pitch wherever a block's geometry is asked
// for, which is before every paint, scroll and hit test.
class CReadOnlyEdit::CPitchLayout final : public QPlainTextDocumentLayout
{
public:
    explicit CPitchLayout(QTextDocument* pDocument)
        : QPlainTextDocumentLayout(pDocument)
    { }

    void SetExtent(const DialogUnits::LineExtent& extent) { m_Extent = extent; }

    QRectF blockBoundingRect(const QTextBlock& block) const override
    {
        QRectF rc = QPlainTextDocumentLayout::blockBoundingRect(block);
        QTextLayout* pLayout = block.layout();
        const int nLines = pLayout->lineCount();
        if (!block.isVisible() || nLines == 0 || m_Extent.nPitch <= 0)
            return rc;
        for (int i = 0; i < nLines; ++i) {
            QTextLine line = pLayout->lineAt(i);
            line.setPosition(QPointF(line.x(), i * m_Extent.nPitch + m_Extent.nAscent - line.ascent()));
        }
        const qreal dBottomMargin = block.next().isValid() ? 0.0 : document()->documentMargin();
        rc.setHeight(nLines * m_Extent.nPitch + dBottomMargin);
        return rc;
    }

private:
    DialogUnits::LineExtent m_Extent;
};

CReadOnlyEdit::CReadOnlyEdit(QWidget* pParent)
    : QPlainTextEdit(pParent)
{
    auto* pDocument = new QTextDocument(this);
    m_pLayout = new CPitchLayout(pDocument);
    pDocument->setDocumentLayout(m_pLayout);
    setDocument(pDocument);
    m_pLayout->SetExtent(DialogUnits::FullLineExtent(font()));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Selectable and copyable by mouse and keyboard, as a read-only edit is.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
}

namespace
{
// A text block per line makes a report of a hundred thousand lines take a
// second to set; lines joined by line separators into blocks of this many
// show the same and copy as the same plain text.
constexpr int kLinesPerBlock = 16;

// CR LF, a lone CR or a lone LF ends a line.
QString ToDocumentText(const QString& strText)
{
    QString strShown(strText.size(), Qt::Uninitialized);
    QChar* pOut = strShown.data();
    const QChar* p = strText.constData();
    const QChar* const pEnd = p + strText.size();
    int nLines = 0;
    while (p != pEnd) {
        const QChar c = *p++;
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && p != pEnd && *p == u'\n')
                ++p;
            *pOut++ = ++nLines % kLinesPerBlock == 0 ? QChar(u'\n') : QChar(QChar::LineSeparator);
        } else {
            *pOut++ = c;
        }
    }
    strShown.truncate(pOut - strShown.constData());
    return strShown;
}
}

void CReadOnlyEdit::SetText(const QString& strText)
{
    m_strText = strText;
    setPlainText(ToDocumentText(strText));
}

int CReadOnlyEdit::TextOffsetOf(int nDocumentPosition) const
{
    // The document has one character for each line end, CR LF included.
    const QChar* const pBegin = m_strText.constData();
    const QChar* p = pBegin;
    const QChar* const pEnd = p + m_strText.size();
    for (int nPosition = 0; nPosition < nDocumentPosition && p != pEnd; ++nPosition) {
        if (*p++ == u'\r' && p != pEnd && *p == u'\n')
            ++p;
    }
    return static_cast<int>(p - pBegin);
}

std::unique_ptr<QMenu> CReadOnlyEdit::CreateContextMenu(const QPoint& ptViewport, bool bKeyboard)
{
    std::unique_ptr<QMenu> pMenu(createStandardContextMenu(ptViewport));
    if (m_menuHook) {
        const int nPosition = bKeyboard ? textCursor().position() : cursorForPosition(ptViewport).position();
        m_menuHook(*pMenu, TextOffsetOf(nPosition));
    }
    return pMenu;
}

void CReadOnlyEdit::changeEvent(QEvent* pEvent)
{
    // Before Qt lays the text out again in the new font.
    if (pEvent->type() == QEvent::FontChange)
        m_pLayout->SetExtent(DialogUnits::FullLineExtent(font()));
    QPlainTextEdit::changeEvent(pEvent);
}

void CReadOnlyEdit::contextMenuEvent(QContextMenuEvent* pEvent)
{
    const bool bKeyboard = pEvent->reason() == QContextMenuEvent::Keyboard;
    // The event comes through the viewport, in its coordinates.
    const std::unique_ptr<QMenu> pMenu = CreateContextMenu(pEvent->pos(), bKeyboard);
    pMenu->exec(pEvent->globalPos());
}
