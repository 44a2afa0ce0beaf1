#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <optional>

class QCursor;

// A static text that acts as a hyperlink: underlined, blue until it has been
// opened and purple afterwards, with a hand cursor over its whole rectangle.
// A left click opens the target: the string-table entry of the control's id,
// else the text itself.
class CStaticLink final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CStaticLink)

public:
    static const QColor s_crUnvisited;
    static const QColor s_crVisited;

    // strLink empty: the target is fetched on the first click. bAutoDelete:
    // the object deletes itself once its window is closed.
    explicit CStaticLink(
        QWidget* pParent = nullptr, int nId = -1, const QString& strLink = QString(), bool bAutoDelete = false);
    ~CStaticLink() override;

    int GetDlgCtrlID() const { return m_nId; }
    const QString& GetLink() const { return m_strLink; }
    const QColor& GetTextColor() const { return m_crText; }
    bool IsAutoDelete() const { return m_bAutoDelete; }

    // The shared hand cursor, loaded on the first call; null when it could not be.
    static const QCursor* LinkCursor();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    // Asks the desktop to open strTarget; false when that cannot be done.
    static bool OpenTarget(const QString& strTarget);

    static const QCursor* s_hLinkCursor;
    static bool s_bCursorTried;

    QString m_strLink;
    QColor m_crText;
    std::optional<QFont> m_fontUnderline;
    bool m_bAutoDelete;
    int m_nId;
};
