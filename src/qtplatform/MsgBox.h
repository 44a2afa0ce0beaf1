#pragma once

#include <QString>

#include <functional>

class QWidget;

// Modal message boxes with an OK button, and a seam for tests.
namespace MsgBox
{
enum class Icon
{
    Warning,
    Error
};

// Shows the box owned by pOwner and returns when it has been closed.
void Show(QWidget* pOwner, const QString& strText, const QString& strCaption, Icon icon);

// Tests put a recorder in place of the modal box; an empty hook restores it.
using Hook = std::function<void(QWidget* pOwner, const QString& strText, const QString& strCaption, Icon icon)>;
void SetHook(Hook hook);
}
