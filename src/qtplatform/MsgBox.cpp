#include "qtplatform/MsgBox.h"

#include <QMessageBox>

namespace
{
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
    QMessageBox box(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Warning, strCaption, strText,
        QMessageBox::Ok, pOwner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void SetHook(Hook hook)
{
    CurrentHook() = std::move(hook);
}
}
