#include "qtplatform/ReadOnlyEdit.h"

#include "platform/CodePage.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <utility>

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

CReadOnlyEdit::~CReadOnlyEdit() = default;

namespace
{
// A text block per line makes a report of a hundred thousand lines take a
// second to set; lines joined by line separators into blocks of this many
// show the same and copy as the same plain text.
constexpr int kLinesPerBlock = 16;

// Qt's line breaking takes time that grows with the square of a run of
// characters it may not break; a zero-width space after this many lets it
// break there.
constexpr int kUnbrokenRun = 80;
// Qt lays a block out whole before it shows any of it: a line longer than
// this goes on in a block of its own at its next place to break.
constexpr qsizetype kLongLine = 4096;
} // namespace

CReadOnlyText::CReadOnlyText(const CReadOnlyEdit& edit)
    : m_font(edit.font())
    , m_extent(DialogUnits::FullLineExtent(edit.font()))
    , m_pThread(edit.thread())
    , m_strText(std::exchange(edit.m_strSpareText, QString()))
    , m_strShown(std::exchange(edit.m_strSpareShown, QString()))
{ }

CReadOnlyText::~CReadOnlyText() = default;
CReadOnlyText::CReadOnlyText(CReadOnlyText&& other) noexcept = default;
CReadOnlyText& CReadOnlyText::operator=(CReadOnlyText&& other) noexcept = default;

void CReadOnlyText::Reserve(qsizetype nUnits)
{
    // What the screen adds: a break at most every kUnbrokenRun characters
    // and a block at most every kLongLine.
    const qsizetype nShown = m_nShown + nUnits + nUnits / kUnbrokenRun + nUnits / kLongLine + 2;
    if (m_strText.size() < m_nText + nUnits)
        m_strText.resize(m_nText + nUnits);
    if (m_strShown.size() < nShown)
        m_strShown.resize(nShown);
}

void CReadOnlyText::Append(QStringView text)
{
    Put<true>(text.utf16(), text.size(), [](char16_t c) { return c; });
}

void CReadOnlyText::AppendCp1250(std::string_view bytes)
{
    const char16_t* const pTable = CodePage::Cp1250Utf16Table();
    Put<true>(bytes.data(), static_cast<qsizetype>(bytes.size()),
        [pTable](char c) { return pTable[static_cast<unsigned char>(c)]; });
}

template <bool bKeepText, class Unit, class Decode>
void CReadOnlyText::Put(const Unit* p, qsizetype nUnits, Decode decode)
{
    // As a growing string would: room for twice as much at least.
    if (m_strShown.size() - m_nShown < nUnits + nUnits / kUnbrokenRun + nUnits / kLongLine + 2
        || (bKeepText && m_strText.size() - m_nText < nUnits))
        Reserve(std::max(nUnits, m_nText));
    char16_t* const pTextBegin = bKeepText ? reinterpret_cast<char16_t*>(m_strText.data()) : nullptr;
    char16_t* pText = bKeepText ? pTextBegin + m_nText : nullptr;
    char16_t* const pShownBegin = reinterpret_cast<char16_t*>(m_strShown.data());
    char16_t* pShown = pShownBegin + m_nShown;
    // The state between calls, in locals while the loop runs.
    int nLines = m_nLines;
    int nRun = m_nRun;
    qsizetype nLine = m_nLine;
    bool bAfterCr = m_bAfterCr;
    const auto add = [&](char16_t c) {
        m_added.push_back(pShown - pShownBegin);
        *pShown++ = c;
    };
    // CR LF, a lone CR or a lone LF ends a line.
    for (const Unit* const pEnd = p + nUnits; p != pEnd; ++p) {
        const char16_t c = decode(*p);
        if constexpr (bKeepText)
            *pText++ = c;
        if (c > u'\r' && c != u' ') {
            if (nRun >= kUnbrokenRun) {
                const bool bBlock = nLine >= kLongLine;
                add(bBlock ? u'\n' : u'\u200B');
                nRun = 0;
                if (bBlock)
                    nLine = 0;
            }
            *pShown++ = c;
            ++nRun;
            ++nLine;
            bAfterCr = false;
        } else if (c == u'\r' || c == u'\n') {
            if (bAfterCr && c == u'\n') {
                bAfterCr = false;
                continue;
            }
            bAfterCr = c == u'\r';
            *pShown++ = ++nLines % kLinesPerBlock == 0 ? u'\n' : char16_t(QChar::LineSeparator);
            nRun = 0;
            nLine = 0;
        } else {
            *pShown++ = c;
            bAfterCr = false;
            // A space or a tab is a place to break; other control characters are not.
            if (c == u' ' || c == u'\t')
                nRun = 0;
            else
                ++nRun;
            if (++nLine >= kLongLine && nRun == 0) {
                add(u'\n');
                nLine = 0;
            }
        }
    }
    m_nLines = nLines;
    m_nRun = nRun;
    m_nLine = nLine;
    m_bAfterCr = bAfterCr;
    if constexpr (bKeepText)
        m_nText = pText - pTextBegin;
    m_nShown = pShown - pShownBegin;
}

void CReadOnlyText::Finish()
{
    m_strText.truncate(m_nText);
    m_pDocument = std::make_unique<QTextDocument>();
    auto* pLayout = new CReadOnlyEdit::CPitchLayout(m_pDocument.get());
    pLayout->SetExtent(m_extent);
    m_pDocument->setDocumentLayout(pLayout);
    m_pDocument->setDefaultFont(m_font);
    m_pDocument->setUndoRedoEnabled(false);
    // Cut, not shrunk: the room stays for the next text.
    m_strShown.truncate(m_nShown);
    m_pDocument->setPlainText(m_strShown);
    if (QThread::currentThread() != m_pThread)
        m_pDocument->moveToThread(m_pThread);
}

void CReadOnlyEdit::SetText(const QString& strText)
{
    // The text is the caller's, shared; only what the screen shows is made.
    CReadOnlyText text(*this);
    text.Put<false>(strText.utf16(), strText.size(), [](char16_t c) { return c; });
    text.m_strText = strText;
    text.m_nText = strText.size();
    text.Finish();
    SetText(std::move(text));
}

void CReadOnlyEdit::SetText(CReadOnlyText&& text)
{
    if (!text.m_pDocument)
        text.Finish();
    QTextDocument* const pOld = document();
    QTextDocument* const pDocument = text.m_pDocument.release();
    pDocument->setParent(this);
    m_pLayout = static_cast<CPitchLayout*>(pDocument->documentLayout());
    // The buffers of a text of usual size are used again for the next one,
    // which then costs the system no new pages.
    constexpr qsizetype nSpareUnits = qsizetype { 32 } * 1024 * 1024;
    m_strSpareText = m_strText.size() <= nSpareUnits ? std::move(m_strText) : QString();
    m_strSpareShown = text.m_strShown.size() <= nSpareUnits ? std::move(text.m_strShown) : QString();
    m_strText = std::move(text.m_strText);
    m_added = std::move(text.m_added);
    setDocument(pDocument);
    // As a new text: shown from its start.
    verticalScrollBar()->setValue(0);
    if (pOld->parent() == this)
        delete pOld;
}

int CReadOnlyEdit::TextOffsetOf(int nDocumentPosition) const
{
    // What the screen added is not in the text.
    const auto itAdded = std::lower_bound(m_added.begin(), m_added.end(), nDocumentPosition);
    const qsizetype nPosition = nDocumentPosition - (itAdded - m_added.begin());
    // The document has one character for each line end, CR LF included.
    const QChar* const pBegin = m_strText.constData();
    const QChar* p = pBegin;
    const QChar* const pEnd = p + m_strText.size();
    for (qsizetype n = 0; n < nPosition && p != pEnd; ++n) {
        if (*p++ == u'\r' && p != pEnd && *p == u'\n')
            ++p;
    }
    return static_cast<int>(p - pBegin);
}

QMimeData* CReadOnlyEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const qsizetype nStart = cursor.selectionStart();
    auto itAdded = std::lower_bound(m_added.begin(), m_added.end(), nStart);
    const auto itEnd = std::lower_bound(itAdded, m_added.end(), qsizetype { cursor.selectionEnd() });
    if (itAdded == itEnd)
        return QPlainTextEdit::createMimeDataFromSelection();
    // The text as Qt copies plain text, without what the screen added.
    const QString strSelected = cursor.selectedText();
    QString strCopy;
    strCopy.reserve(strSelected.size());
    for (qsizetype i = 0; i < strSelected.size(); ++i) {
        if (itAdded != itEnd && *itAdded == nStart + i) {
            ++itAdded;
            continue;
        }
        QChar c = strSelected[i];
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
        else if (c == QChar::Nbsp)
            c = u' ';
        strCopy += c;
    }
    auto* pData = new QMimeData;
    pData->setText(strCopy);
    return pData;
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
