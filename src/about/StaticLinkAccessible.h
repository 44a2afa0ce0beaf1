#pragma once

#include <QAccessibleWidget>

class CStaticLink;

// A hyperlink label as screen readers see it: a link named by its text,
// described by its target, whose press action is a click on it.
class CStaticLinkAccessible final : public QAccessibleWidget
{
public:
    explicit CStaticLinkAccessible(CStaticLink* pLink);

    // Makes Qt hand out this interface for every link; the first call does it.
    static void Install();

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& strAction) override;
    QStringList keyBindingsForAction(const QString& strAction) const override;

private:
    static QAccessibleInterface* Create(const QString& strClass, QObject* pObject);
    CStaticLink* Link() const;
    // What a click opens: the given target, else the text.
    QString Target() const;
};
