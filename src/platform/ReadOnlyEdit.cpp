/*
 * Sets up a read-only view that wraps lines and can be selected from. SetText keeps the given
 * string as it is and shows a copy with CRLF line ends turned to LF.
 */
#include "platform/ReadOnlyEdit.h"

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

void CReadOnlyEdit::SetText(const QString& strText)
{
    m_strText = strText;
    QString strShown = strText;
    // Turns each CRLF pair into one newline, so "a\r\nb" shows as two lines.
    strShown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(strShown);
}
