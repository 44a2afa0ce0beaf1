#pragma once

#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;
class CReadOnlyEdit;

// One pass of moving values between a dialog's controls and its members, in
// either direction. Numbers are read as the C library's scan reads them (the
// number at the start of the text, whatever follows ignored, the point as
// decimal separator) and written in the "C" locale. A field that holds no
// number stops the pass: a warning box, the focus and a selection on that
// field, and every later exchange of the pass does nothing.
class CDataExchange final
{
public:
    // bSaveAndValidate: true reads the controls into the members, false
    // writes the members into the controls.
    CDataExchange(QWidget* pDlg, bool bSaveAndValidate);
    CDataExchange(const CDataExchange&) = delete;
    CDataExchange& operator=(const CDataExchange&) = delete;

    bool HasFailed() const { return m_bFailed; }

    // A double: read from the first 399 characters, where a comma is a decimal point too;
    // written with 15 significant digits.
    void Text(QLineEdit* pEdit, double& dValue);
    // An int: read from the first 63 characters, written in decimal.
    void Text(QLineEdit* pEdit, int& nValue);
    // The whole text, unchanged.
    void Text(CReadOnlyEdit* pEdit, QString& strValue);
    // 1 ticked, 0 cleared.
    void Check(QAbstractButton* pCheck, int& nValue);

    // "%.*g" with precision 15, independent of the process locale.
    static QString FormatDouble(double dValue);

private:
    void SetText(QLineEdit* pEdit, const QString& strText);
    void Fail(QLineEdit* pEdit, const QString& strMessage);

    QWidget* m_pDlg;
    bool m_bSaveAndValidate;
    bool m_bFailed = false;
};
