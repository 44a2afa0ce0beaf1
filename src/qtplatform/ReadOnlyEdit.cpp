#include "qtplatform/ReadOnlyEdit.h"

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
