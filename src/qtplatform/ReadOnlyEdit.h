#pragma once

#include <QPlainTextEdit>
#include <QString>

// A read-only, line-wrapping, multi-line text box. It takes text with CR LF
// line ends and shows each line as a line; the text is never read as markup.
// What it was given is kept, so reading it back costs nothing.
class CReadOnlyEdit final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CReadOnlyEdit)

public:
    explicit CReadOnlyEdit(QWidget* pParent = nullptr);

    void SetText(const QString& strText);
    const QString& GetText() const { return m_strText; }

private:
    QString m_strText;
};
