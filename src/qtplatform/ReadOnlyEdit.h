#pragma once

#include "qtplatform/DialogFont.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class CReadOnlyText;
class QMenu;
class QTextDocument;
class QThread;

// A read-only, line-wrapping, multi-line text box. It takes text with CR LF
// line ends and shows each line as a line; the text is never read as markup.
// Its lines are as far apart as the face's full extent, so that no accent or
// descender is cut.
// What it was given is kept, so reading it back costs nothing. A run of
// characters with nowhere to break the line gets places to break it on the
// screen only: what is copied is the text as given.
class CReadOnlyEdit final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CReadOnlyEdit)

public:
    explicit CReadOnlyEdit(QWidget* pParent = nullptr);
    ~CReadOnlyEdit() override;

    void SetText(const QString& strText);
    // Shows text made ready for this box (on any thread), taking it over.
    void SetText(CReadOnlyText&& text);
    const QString& GetText() const { return m_strText; }

    // Adds to the context menu, whose standard items (copy, select all) come
    // first. nTextOffset is where in GetText() the menu was opened: the
    // character under the mouse, or at the cursor when opened by keyboard.
    using MenuHook = std::function<void(QMenu& menu, int nTextOffset)>;
    void SetMenuHook(MenuHook hook) { m_menuHook = std::move(hook); }

    // The context menu for a point of the viewport, or for the cursor when
    // bKeyboard: what a right click or the menu key shows.
    std::unique_ptr<QMenu> CreateContextMenu(const QPoint& ptViewport, bool bKeyboard);

    // The place in GetText() of a place in the document shown.
    int TextOffsetOf(int nDocumentPosition) const;

protected:
    void changeEvent(QEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    friend class CReadOnlyText;
    class CPitchLayout;

    CPitchLayout* m_pLayout; // owned by the document
    QString m_strText;
    std::vector<qsizetype> m_added; // the document's positions that the text lacks, in order
    MenuHook m_menuHook;
    // Buffers of the last texts, for the next CReadOnlyText to fill.
    mutable QString m_strSpareText;
    mutable QString m_strSpareShown;
};

// Text for a CReadOnlyEdit made ready where it does not hold up the window:
// the text as given, decoded as it comes, and the document that shows it.
// Made on the box's thread, then filled and finished on any one thread.
class CReadOnlyText final
{
public:
    // The box that will show it: its font and line pitch.
    explicit CReadOnlyText(const CReadOnlyEdit& edit);
    ~CReadOnlyText();
    CReadOnlyText(CReadOnlyText&& other) noexcept;
    CReadOnlyText& operator=(CReadOnlyText&& other) noexcept;

    // Room for nUnits more UTF-16 units, so that nothing is moved as it comes.
    void Reserve(qsizetype nUnits);
    void Append(QStringView text);
    // Windows-1250 bytes, a character each.
    void AppendCp1250(std::string_view bytes);
    // Builds the document; nothing may be appended after it.
    void Finish();

    const QString& Text() const { return m_strText; }

private:
    friend class CReadOnlyEdit;
    // Decodes nUnits at p into the text (unless it is given whole) and
    // into what the box shows.
    template <bool bKeepText, class Unit, class Decode> void Put(const Unit* p, qsizetype nUnits, Decode decode);

    QFont m_font;
    DialogUnits::LineExtent m_extent;
    QThread* m_pThread; // the box's
    QString m_strText;
    QString m_strShown; // may be longer than what is in use
    qsizetype m_nText = 0; // units of m_strText in use
    qsizetype m_nShown = 0;
    std::vector<qsizetype> m_added;
    int m_nLines = 0;
    int m_nRun = 0; // characters since the last place to break the line
    qsizetype m_nLine = 0; // characters since the last line end
    bool m_bAfterCr = false;
    std::unique_ptr<QTextDocument> m_pDocument;
};
