#include "charts/ChartAccessible.h"

#include "charts/ExpStatic.h"
#include "charts/ODStatic.h"

CChartAccessible::CChartAccessible(CODStatic* pChart)
    : QAccessibleWidget(pChart, QAccessible::Chart)
{ }

void CChartAccessible::Install()
{
    static const bool s_bInstalled = [] {
        QAccessible::installFactory(&CChartAccessible::Create);
        return true;
    }();
    Q_UNUSED(s_bInstalled);
}

QAccessibleInterface* CChartAccessible::Create(const QString& strClass, QObject* pObject)
{
    // Asked once for each class from the object's own up: the base class covers both charts.
    if (strClass != QLatin1String(CODStatic::staticMetaObject.className()))
        return nullptr;
    auto* pChart = qobject_cast<CODStatic*>(pObject);
    return pChart ? new CChartAccessible(pChart) : nullptr;
}

CODStatic* CChartAccessible::Chart() const
{
    return static_cast<CODStatic*>(widget());
}

QAccessible::Role CChartAccessible::role() const
{
    return QAccessible::Chart;
}

QStringList CChartAccessible::actionNames() const
{
    // Only the curve chart answers a click, by switching its view.
    if (qobject_cast<const CExpStatic*>(Chart()))
        return { pressAction() };
    return {};
}

QString CChartAccessible::localizedActionDescription(const QString& strAction) const
{
    if (strAction == pressAction() && actionNames().contains(strAction))
        return QString::fromUtf8("Przełącza widok: słupki lub krzywa");
    return QAccessibleWidget::localizedActionDescription(strAction);
}

void CChartAccessible::doAction(const QString& strAction)
{
    // The notification a click gives: the owner switches the view as it does for a click.
    if (strAction == pressAction() && actionNames().contains(strAction))
        emit Chart()->clicked();
}

QStringList CChartAccessible::keyBindingsForAction(const QString& /*strAction*/) const
{
    return {};
}
