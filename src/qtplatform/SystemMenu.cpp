/*
 * Adds commands to a top-level window's system menu and recognises their WM_SYSCOMMAND messages on
 * Windows. Other platforms get stubs that return false and 0.
 */
#include "qtplatform/SystemMenu.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace SystemMenu
{
#ifdef Q_OS_WIN
bool AppendItem(QWidget* pWindow, unsigned int nCommand, const QString& strText)
{
    // FALSE asks for the window's own menu for changing; winId supplies the native handle.
    HMENU hMenu = GetSystemMenu(reinterpret_cast<HWND>(pWindow->winId()), FALSE);
    if (!hMenu)
        return false;
    const std::wstring strItem = strText.toStdWString();
    AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(hMenu, MF_STRING, nCommand, strItem.c_str());
    return true;
}

unsigned int CommandOf(const QByteArray& eventType, void* pMessage)
{
    if (eventType != "windows_generic_MSG")
        return 0;
    const MSG* pMsg = static_cast<const MSG*>(pMessage);
    return pMsg->message == WM_SYSCOMMAND ? static_cast<unsigned int>(pMsg->wParam) : 0;
}
#else
bool AppendItem(QWidget*, unsigned int, const QString&)
{
    return false;
}

unsigned int CommandOf(const QByteArray&, void*)
{
    return 0;
}
#endif
}
