#pragma once

#include "about/StaticLink.h"

#include <QDialog>

// The About box: title, icon, the authors, the website and the manual, the
// last four as links. Made anew for each showing, so its links start unvisited.
class CAboutDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CAboutDlg)

public:
    explicit CAboutDlg(QWidget* pParent = nullptr);
    ~CAboutDlg() override;

    // Shows the box modally; the result is of no interest to the owner.
    int DoModal();

private:
    CStaticLink m_linkAuthor;
    CStaticLink m_linkCoauthor;
    CStaticLink m_linkWebsite;
    CStaticLink m_linkManual;
};
