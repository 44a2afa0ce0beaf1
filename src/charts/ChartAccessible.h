#pragma once

#include <QAccessibleWidget>

class CODStatic;

// A chart as screen readers see it: a chart whose name its owner gives and
// whose description reads its values. A chart with two views (the curve
// chart) has a press action that does what a click does.
class CChartAccessible final : public QAccessibleWidget
{
public:
    explicit CChartAccessible(CODStatic* pChart);

    // Makes Qt hand out this interface for every chart; the first call does it.
    static void Install();

    QAccessible::Role role() const override;
    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& strAction) const override;
    void doAction(const QString& strAction) override;
    QStringList keyBindingsForAction(const QString& strAction) const override;

private:
    static QAccessibleInterface* Create(const QString& strClass, QObject* pObject);
    CODStatic* Chart() const;
};
