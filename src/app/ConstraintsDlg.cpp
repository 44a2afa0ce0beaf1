/*
 * Edits a DrawConstraints. The constructor loads the given values into a sex combo, two linked
 * level spin boxes and a match text, and GetConstraints reads them back, converting the text to
 * Windows-1250. accept keeps the dialog open while that conversion has to replace a character.
 * Describe turns constraints into a short caption, leaving out each part that has its
 * unconstrained value, which are the values the reset button sets.
 */
#include "app/ConstraintsDlg.h"

#include "platform/CodePage.h"
#include "qtplatform/MsgBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <string>

CConstraintsDlg::CConstraintsDlg(const DrawConstraints& constraints, QWidget* pParent)
    : QDialog(pParent)
    , m_comboSex(new QComboBox(this))
    , m_spinFrom(new QSpinBox(this))
    , m_spinTo(new QSpinBox(this))
    , m_editMatch(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Ograniczenia"));
    setObjectName(QStringLiteral("ConstraintsDlg"));
    m_comboSex->setObjectName(QStringLiteral("comboSex"));
    m_spinFrom->setObjectName(QStringLiteral("spinFrom"));
    m_spinTo->setObjectName(QStringLiteral("spinTo"));
    m_editMatch->setObjectName(QStringLiteral("editMatch"));

    // In the order of the index: either, male, female.
    m_comboSex->addItems(
        { QStringLiteral("dowolna"), QString::fromUtf8("m (mężczyźni)"), QStringLiteral("k (kobiety)") });
    // Any value other than 'm' or 'k' shows as either.
    m_comboSex->setCurrentIndex(constraints.cSex == 'm' ? 1 : constraints.cSex == 'k' ? 2 : 0);
    for (QSpinBox* pSpin : { m_spinFrom, m_spinTo })
        pSpin->setRange(1, 10);
    // Bounds outside 1 to 10 show as the nearest end: 0 as 1, 12 as 10.
    m_spinFrom->setValue(std::clamp(constraints.nLevelFrom, 1, 10));
    m_spinTo->setValue(std::clamp(constraints.nLevelTo, 1, 10));
    // The range never turns round: each bound pushes the other.
    connect(m_spinFrom, &QSpinBox::valueChanged, this, [this](int nFrom) {
        if (m_spinTo->value() < nFrom)
            m_spinTo->setValue(nFrom);
    });
    connect(m_spinTo, &QSpinBox::valueChanged, this, [this](int nTo) {
        if (m_spinFrom->value() > nTo)
            m_spinFrom->setValue(nTo);
    });
    // The text is stored as Windows-1250 bytes and shown converted to Unicode.
    m_editMatch->setText(QString::fromStdString(CodePage::Cp1250ToUtf8(constraints.strMatch)));
    m_editMatch->setPlaceholderText(QStringLiteral("dowolny"));

    auto* pLevels = new QHBoxLayout;
    pLevels->addWidget(m_spinFrom);
    pLevels->addWidget(new QLabel(QStringLiteral("do"), this));
    pLevels->addWidget(m_spinTo);
    pLevels->addStretch();

    auto* pForm = new QFormLayout;
    pForm->addRow(QStringLiteral("&Płeć:"), m_comboSex);
    // A row of two fields: the label's key goes to the first.
    auto* pLevelsLabel = new QLabel(QString::fromUtf8("Poziom zdolności &specjalnej od:"), this);
    pLevelsLabel->setBuddy(m_spinFrom);
    pForm->addRow(pLevelsLabel, pLevels);
    pForm->addRow(QString::fromUtf8("&Opis zawiera tekst:"), m_editMatch);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // ResetRole neither accepts nor rejects, so this button only clears the fields and leaves the
    // dialog open.
    QPushButton* pClear = pButtons->addButton(QStringLiteral("&Bez ograniczeń"), QDialogButtonBox::ResetRole);
    pClear->setObjectName(QStringLiteral("btnClear"));
    connect(pClear, &QPushButton::clicked, this, &CConstraintsDlg::OnClear);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CConstraintsDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CConstraintsDlg::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(QString::fromUtf8("Dotyczą następnych raportów, dopóki ich nie zmienisz."), this));
    pLayout->addLayout(pForm);
    pLayout->addWidget(pButtons);
}

bool CConstraintsDlg::GetConstraints(DrawConstraints& constraints, QString& strError) const
{
    // Read into a local copy, so that the caller's constraints stay as they were when the text
    // fails.
    DrawConstraints read;
    // Any index but 1 or 2 gives '\0', which Describe takes as no constraint on sex.
    read.cSex = m_comboSex->currentIndex() == 1 ? 'm' : m_comboSex->currentIndex() == 2 ? 'k' : '\0';
    read.nLevelFrom = m_spinFrom->value();
    read.nLevelTo = m_spinTo->value();
    // The descriptions are Windows-1250: a character it lacks matches nothing.
    const std::string strUtf8 = m_editMatch->text().toStdString();
    // Sized to the UTF-8 length, then cut to the length the conversion returns.
    std::string strMatch(strUtf8.size(), '\0');
    std::size_t nReplaced = 0;
    strMatch.resize(CodePage::WriteUtf8AsCp1250(strUtf8, strMatch.data(), &nReplaced));
    if (nReplaced > 0) {
        strError = QString::fromUtf8("Tekst „%1” ma znaki, których żaden opis nie może zawierać (spoza Windows-1250).")
                       .arg(m_editMatch->text());
        return false;
    }
    read.strMatch = std::move(strMatch);
    constraints = read;
    return true;
}

QString CConstraintsDlg::Describe(const DrawConstraints& constraints)
{
    QStringList parts;
    if (constraints.cSex != '\0')
        parts.append(QChar::fromLatin1(constraints.cSex));
    // A level part appears only when the range is narrower than 1 to 10; 7 to 7 shows as "7" and 7
    // to 10 as "7-10".
    if (constraints.nLevelFrom > 1 || constraints.nLevelTo < 10)
        parts.append(constraints.nLevelFrom == constraints.nLevelTo
                ? QString::number(constraints.nLevelFrom)
                : QStringLiteral("%1-%2").arg(constraints.nLevelFrom).arg(constraints.nLevelTo));
    if (!constraints.strMatch.empty())
        parts.append(
            QStringLiteral("\u00BB%1\u00AB").arg(QString::fromStdString(CodePage::Cp1250ToUtf8(constraints.strMatch))));
    // With no parts the result is empty.
    return parts.join(QStringLiteral(", "));
}

void CConstraintsDlg::accept()
{
    DrawConstraints constraints;
    QString strError;
    // The focus goes to the text because it is the only field that can fail.
    if (!GetConstraints(constraints, strError)) {
        MsgBox::Show(this, strError, QStringLiteral("Ograniczenia"), MsgBox::Icon::Warning);
        m_editMatch->setFocus();
        return;
    }
    QDialog::accept();
}

void CConstraintsDlg::OnClear()
{
    // Setting 'from' before 'to' keeps the range in order at each step, so the linked handlers
    // change nothing. These values are the ones Describe reads as no constraint.
    m_comboSex->setCurrentIndex(0);
    m_spinFrom->setValue(1);
    m_spinTo->setValue(10);
    m_editMatch->clear();
}
