#pragma once

#include "generation/DrawConstraints.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QSpinBox;

// What the next reports may draw: one sex, a range of special-ability levels
// and a text the description must hold, as merovil-cli generate's --sex,
// --levels and --match.
class CConstraintsDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CConstraintsDlg)

public:
    CConstraintsDlg(const DrawConstraints& constraints, QWidget* pParent = nullptr);

    // What the dialog shows; false, with the reason, when the text has a
    // character Windows-1250 lacks, so no description can hold it.
    bool GetConstraints(DrawConstraints& constraints, QString& strError) const;

    // The constraints in a few words for the caption, e.g. "k, 7-10, »łowca«";
    // empty for none.
    static QString Describe(const DrawConstraints& constraints);

    void accept() override;

private:
    void OnClear();

    QComboBox* m_comboSex;
    QSpinBox* m_spinFrom;
    QSpinBox* m_spinTo;
    QLineEdit* m_editMatch;
};
