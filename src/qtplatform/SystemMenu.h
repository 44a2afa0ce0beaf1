#pragma once

class QByteArray;
class QString;
class QWidget;

// The window menu of a top-level window, where the platform lets a program
// extend it (Windows). Elsewhere these do nothing.
namespace SystemMenu
{
// Appends a separator and an item with command nCommand; false where there is no such menu.
bool AppendItem(QWidget* pWindow, unsigned int nCommand, const QString& strText);

// The command of a window-menu message from QWidget::nativeEvent, or 0.
unsigned int CommandOf(const QByteArray& eventType, void* pMessage);
}
