/*
 * Makes the dialog's controls in dialog units through Place: right-aligned number fields, up-down
 * controls tied to a field, plain-text labels and group frames. NameField gives a field and its
 * up-down control accessible names built from the label's text and the frame's title.
 */
#include "app/DialogControls.h"

#include "qtplatform/GroupBox.h"
#include "qtplatform/SpinButton.h"

#include <QLabel>
#include <QLineEdit>

namespace DialogControls
{
QLineEdit* MakeNumberEdit(QWidget* pParent)
{
    auto* pEdit = new QLineEdit(pParent);
    pEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return pEdit;
}

CSpinButton* MakeSpin(QWidget* pParent, QLineEdit* pBuddy, int x, int y, int cx, int cy, const QString& strName)
{
    auto* pSpin = Place(new CSpinButton(pParent), x, y, cx, cy, strName);
    // Ties the up-down control to its field.
    pSpin->SetBuddy(pBuddy);
    return pSpin;
}

QLabel* MakeLabel(QWidget* pParent, const char* pszText, int x, int y, int cx, int cy)
{
    auto* pLabel = Decoration(new QLabel(QString::fromUtf8(pszText), pParent));
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return Place(pLabel, x, y, cx, cy);
}

CGroupBox* MakeGroup(QWidget* pParent, const char* pszTitle, int x, int y, int cx, int cy)
{
    return Place(Decoration(new CGroupBox(QString::fromUtf8(pszTitle), pParent)), x, y, cx, cy);
}

QString LowerFirst(const QString& str)
{
    // "Wartość" becomes "wartość". An empty string stays empty.
    return str.left(1).toLower() + str.mid(1);
}

void NameField(QLabel* pLabel, QLineEdit* pEdit, CSpinButton* pSpin, const QGroupBox* pGroup)
{
    pLabel->setBuddy(pEdit);
    QString strName = pLabel->text();
    // Drops the trailing colon: "Nieliniowość:" becomes "Nieliniowość".
    if (strName.endsWith(u':'))
        strName.chop(1);
    // With a frame titled T the name is "T: nieliniowość". With no frame it is the label's text
    // alone.
    if (pGroup)
        strName = pGroup->title() + QStringLiteral(": ") + LowerFirst(strName);
    pEdit->setAccessibleName(strName);
    pSpin->setAccessibleName(strName + QString::fromUtf8(", zwiększ/zmniejsz"));
}
}
