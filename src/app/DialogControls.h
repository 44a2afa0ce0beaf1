#pragma once

#include "qtplatform/DialogUnits.h"

#include <QString>
#include <Qt>

class CGroupBox;
class CSpinButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

// Making the main window's controls from its layout, which is given in
// dialog units; shared by the window and its curve groups.
namespace DialogControls
{
// Places a control at its layout position. A control that the program reads
// or writes is found by its name (the member it is kept in).
template <typename Widget>
Widget* Place(Widget* pWidget, int x, int y, int cx, int cy, const QString& strName = QString())
{
    pWidget->setGeometry(DialogUnits::ToPixels(x, y, cx, cy));
    if (!strName.isEmpty())
        pWidget->setObjectName(strName);
    return pWidget;
}

// Labels and frames only decorate: clicks pass through them to the dialog.
template <typename Widget> Widget* Decoration(Widget* pWidget)
{
    pWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return pWidget;
}

QLineEdit* MakeNumberEdit(QWidget* pParent);
CSpinButton* MakeSpin(QWidget* pParent, QLineEdit* pBuddy, int x, int y, int cx, int cy, const QString& strName);
QLabel* MakeLabel(QWidget* pParent, const char* pszText, int x, int y, int cx, int cy);
CGroupBox* MakeGroup(QWidget* pParent, const char* pszTitle, int x, int y, int cx, int cy);

// The text with its first letter in lower case.
QString LowerFirst(const QString& str);

// Ties a field to its label, so that screen readers name it by the label and
// know which label is its own, and names its up-down control after it. In a
// group the name starts with the group's title.
void NameField(QLabel* pLabel, QLineEdit* pEdit, CSpinButton* pSpin, const QGroupBox* pGroup = nullptr);
}
