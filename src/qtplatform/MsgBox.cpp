/*
 * Shows a modal OK box in the dialog font, unless a test has set a hook, which then takes each
 * call in the box's place.
 */
#include "qtplatform/MsgBox.h"

#include "qtplatform/DialogFont.h"

#include <QMessageBox>

namespace
{
// A function-local static, made at its first use.
MsgBox::Hook& CurrentHook()
{
    static MsgBox::Hook s_hook;
    return s_hook;
}
}

namespace MsgBox
{
void Show(QWidget* pOwner, const QString& strText, const QString& strCaption, Icon icon)
{
    if (CurrentHook()) {
        CurrentHook()(pOwner, strText, strCaption, icon);
        return;
    }
    // Error gets the critical icon, any other the warning one.
    QMessageBox box(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Warning, strCaption, strText,
        QMessageBox::Ok, pOwner);
    box.setTextFormat(Qt::PlainText);
    // The box speaks in the font of the dialogs it belongs to.
    box.setFont(DialogUnits::DialogFont());
    box.exec();
}

void SetHook(Hook hook)
{
    CurrentHook() = std::move(hook);
}
}
