#include "qtplatform/ReadOnlyEdit.h"

#include <QContextMenuEvent>
#include <QMenu>

CReadOnlyEdit::CReadOnlyEdit(QWidget* pParent)
    : QPlainTextEdit(pParent)
{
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

void CReadOnlyEdit::contextMenuEvent(QContextMenuEvent* pEvent)
{
    const bool bKeyboard = pEvent->reason() == QContextMenuEvent::Keyboard;
    // The event comes through the viewport, in its coordinates.
    const std::unique_ptr<QMenu> pMenu = CreateContextMenu(pEvent->pos(), bKeyboard);
    pMenu->exec(pEvent->globalPos());
}
