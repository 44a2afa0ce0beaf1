#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <optional>

class QCursor;

// A static text that acts as a hyperlink: underlined, blue until it has been
// opened and purple afterwards, with a hand cursor over its whole rectangle.
// A left click opens the target: the one it was made with, else the text itself. The target shows as the tooltip, and
// the context menu copies the address, for a desktop that cannot open it.
class CStaticLink final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CStaticLink)

public:
    static const QColor s_crUnvisited;
    static const QColor s_crVisited;

    // strLink empty: the target is the text, taken on the first click.
    explicit CStaticLink(QWidget* pParent = nullptr, const QString& strLink = QString());
    ~CStaticLink() override;

    const QString& GetLink() const { return m_strLink; }
    const QColor& GetTextColor() const { return m_crText; }

    // The shared hand cursor, loaded on the first call; null when it could not be.
    static const QCursor* LinkCursor();

    // What opens a target: a program that takes the target (a URL or an
    // absolute file name) as its one argument and exits with 0 when it has
    // opened it. xdg-open unless set; tests set a script of their own.
    static void SetOpener(const QString& strProgram);

    // What a click opens: a URL, or a file name made absolute against the
    // working directory. Empty when there is nothing to open.
    QString GetTarget() const;

signals:
    // The opener has given its answer about a click's target.
    void openFinished(bool bOpened);

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    // m_strLink, or where it will come from on the first click.
    QString LinkText() const;
    // Hands strTarget to the opener; its answer arrives in OnOpenFinished.
    void OpenTarget(const QString& strTarget);
    void OnOpenFinished(bool bOpened);

    static const QCursor* s_hLinkCursor;
    static bool s_bCursorTried;
    static QString s_strOpener;

    QString m_strLink;
    QColor m_crText;
    std::optional<QFont> m_fontUnderline;
};
