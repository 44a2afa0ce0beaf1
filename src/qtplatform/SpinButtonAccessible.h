#pragma once

#include <QAccessibleWidget>

class CSpinButton;

// An up-down control as screen readers see it: a spin button, named by its
// owner after its field, whose increase and decrease actions step as its up
// and down arrows do.
class CSpinButtonAccessible final : public QAccessibleWidget
{
public:
    explicit CSpinButtonAccessible(CSpinButton* pSpin);

    // Makes Qt hand out this interface for every up-down control; the first call does it.
    static void Install();

    QAccessible::Role role() const override;
    QStringList actionNames() const override;
    void doAction(const QString& strAction) override;
    QStringList keyBindingsForAction(const QString& strAction) const override;

private:
    static QAccessibleInterface* Create(const QString& strClass, QObject* pObject);
};
