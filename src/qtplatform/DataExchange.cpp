#include "qtplatform/DataExchange.h"

#include "platform/Scan.h"
#include "qtplatform/MsgBox.h"
#include "qtplatform/ReadOnlyEdit.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>

#include <charconv>
#include <string_view>

namespace
{
constexpr int kDoubleChars = 399;
constexpr int kIntChars = 63;

// The field's text as the scan sees it: characters beyond ASCII are no part of a number.
QByteArray ScanText(const QLineEdit* pEdit, int nMaxChars)
{
    return pEdit->text().left(nMaxChars).toUtf8();
}

// Polish (and much of Europe) writes 2,5 for 2.5, whatever the desktop's
// locale says: a comma in a number's place is its decimal point.
QByteArray DecimalPointText(QByteArray bytes)
{
    return bytes.replace(',', '.');
}

std::string_view View(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
}

CDataExchange::CDataExchange(QWidget* pDlg, bool bSaveAndValidate)
    : m_pDlg(pDlg)
    , m_bSaveAndValidate(bSaveAndValidate)
{ }

void CDataExchange::Text(QLineEdit* pEdit, double& dValue)
{
    if (m_bFailed)
        return;
    if (!m_bSaveAndValidate) {
        SetText(pEdit, FormatDouble(dValue));
        return;
    }
    double dRead = 0.0;
    if (Scan::Double(View(DecimalPointText(ScanText(pEdit, kDoubleChars))), dRead) == 0) {
        Fail(pEdit, QStringLiteral("Please enter a number."));
        return;
    }
    dValue = dRead;
}

void CDataExchange::Text(QLineEdit* pEdit, int& nValue)
{
    if (m_bFailed)
        return;
    if (!m_bSaveAndValidate) {
        SetText(pEdit, QString::number(nValue));
        return;
    }
    int nRead = 0;
    if (Scan::Int(View(ScanText(pEdit, kIntChars)), nRead) == 0) {
        Fail(pEdit, QStringLiteral("Please enter an integer."));
        return;
    }
    nValue = nRead;
}

void CDataExchange::Text(CReadOnlyEdit* pEdit, QString& strValue)
{
    if (m_bFailed)
        return;
    if (m_bSaveAndValidate)
        strValue = pEdit->GetText();
    else if (pEdit->GetText() != strValue)
        pEdit->SetText(strValue);
}

void CDataExchange::Check(QAbstractButton* pCheck, int& nValue)
{
    if (m_bFailed)
        return;
    if (m_bSaveAndValidate)
        nValue = pCheck->isChecked() ? 1 : 0;
    else
        pCheck->setChecked(nValue != 0);
}

QString CDataExchange::FormatDouble(double dValue)
{
    // std::to_chars never consults the locale, which QApplication has set from the environment.
    char szBuffer[64];
    const auto result = std::to_chars(szBuffer, szBuffer + sizeof szBuffer, dValue, std::chars_format::general, 15);
    return QString::fromLatin1(szBuffer, result.ptr - szBuffer);
}

void CDataExchange::SetText(QLineEdit* pEdit, const QString& strText)
{
    // An unchanged field keeps its caret and selection.
    if (pEdit->text() != strText)
        pEdit->setText(strText);
}

void CDataExchange::Fail(QLineEdit* pEdit, const QString& strMessage)
{
    m_bFailed = true;
    MsgBox::Show(m_pDlg, strMessage, QCoreApplication::applicationName(), MsgBox::Icon::Warning);
    pEdit->setFocus(Qt::OtherFocusReason);
    pEdit->selectAll();
}
