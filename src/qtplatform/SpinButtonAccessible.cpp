/*
 * Presents each spin control to accessibility tools as a spin box whose increase and decrease
 * actions call StepOnce. Install registers Create as a factory, and Qt calls Create with a class
 * name to get the interface.
 */
#include "qtplatform/SpinButtonAccessible.h"

#include "qtplatform/SpinButton.h"

CSpinButtonAccessible::CSpinButtonAccessible(CSpinButton* pSpin)
    : QAccessibleWidget(pSpin, QAccessible::SpinBox)
{ }

void CSpinButtonAccessible::Install()
{
    // The static's initializer runs once, so repeated Install calls register the factory only
    // once.
    static const bool s_bInstalled = [] {
        QAccessible::installFactory(&CSpinButtonAccessible::Create);
        return true;
    }();
    Q_UNUSED(s_bInstalled);
}

QAccessibleInterface* CSpinButtonAccessible::Create(const QString& strClass, QObject* pObject)
{
    // Returning null leaves other classes to other factories.
    if (strClass != QLatin1String(CSpinButton::staticMetaObject.className()))
        return nullptr;
    auto* pSpin = qobject_cast<CSpinButton*>(pObject);
    return pSpin ? new CSpinButtonAccessible(pSpin) : nullptr;
}

QAccessible::Role CSpinButtonAccessible::role() const
{
    return QAccessible::SpinBox;
}

QStringList CSpinButtonAccessible::actionNames() const
{
    return { increaseAction(), decreaseAction() };
}

void CSpinButtonAccessible::doAction(const QString& strAction)
{
    // Increase is the up arrow, whichever way round the range is.
    if (strAction == increaseAction() || strAction == decreaseAction())
        static_cast<CSpinButton*>(widget())->StepOnce(strAction == increaseAction());
}

QStringList CSpinButtonAccessible::keyBindingsForAction(const QString& /*strAction*/) const
{
    return {};
}
