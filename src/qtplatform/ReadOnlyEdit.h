#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <functional>
#include <memory>

class QMenu;

// A read-only, line-wrapping, multi-line text box. It takes text with CR LF
// line ends and shows each line as a line; the text is never read as markup.
// Its lines are as far apart as the face's full extent, so that no accent or
// descender is cut.
// What it was given is kept, so reading it back costs nothing.
class CReadOnlyEdit final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CReadOnlyEdit)

public:
    explicit CReadOnlyEdit(QWidget* pParent = nullptr);

    void SetText(const QString& strText);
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

private:
    class CPitchLayout;

    CPitchLayout* m_pLayout; // owned by the document
    QString m_strText;
    MenuHook m_menuHook;
};
