#include "about/AboutDlg.h"

#include "qtplatform/DialogFont.h"
#include "qtplatform/DialogUnits.h"
#include "qtplatform/StaticText.h"
#include "res/Credits.h"
#include "res/Resources.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>

namespace
{
// Client area and the left margin of the long texts, in dialog units.
constexpr int kClientWidth = 272;
constexpr int kClientHeight = 103;
constexpr int kMargin = 7;

template <typename Label = QLabel>
Label* AddStatic(QWidget* pParent, const char* pszName, const QString& strText, int x, int y, int cx, int cy)
{
    auto* pLabel = new Label(pParent);
    pLabel->setObjectName(QString::fromLatin1(pszName));
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pLabel->setText(strText);
    pLabel->setGeometry(DialogUnits::ToPixels(x, y, cx, cy));
    return pLabel;
}

// A link whose text is wider than its place in the layout grows to the right,
// up to the dialog's margin, so that no address loses its end.
void PlaceLink(CStaticLink& link, const char* pszName, const QString& strText, int x, int y, int cx, int cy)
{
    link.setObjectName(QString::fromLatin1(pszName));
    link.setText(strText);
    QRect rect = DialogUnits::ToPixels(x, y, cx, cy);
    const int nRightLimit = DialogUnits::ToPixelsX(kClientWidth - kMargin);
    const int nTextWidth = link.fontMetrics().horizontalAdvance(strText) + 1;
    if (nTextWidth > rect.width())
        rect.setWidth(std::max(rect.width(), std::min(nTextWidth, nRightLimit - rect.left())));
    link.setGeometry(rect);
}
}

// Without a parent the box belongs to whichever window is active, as a
// dialog does with its application's main window.
CAboutDlg::CAboutDlg(QWidget* pParent)
    : QDialog(pParent ? pParent : QApplication::activeWindow())
    // The two authors' links write to them; the website and the manual open what they show.
    , m_linkAuthor(this, QStringLiteral("mailto:") + QString::fromUtf8(Credits::kAuthorEmail))
    , m_linkCoauthor(this, QStringLiteral("mailto:") + QString::fromUtf8(Credits::kCoauthorEmail))
    , m_linkWebsite(this)
    , m_linkManual(this)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("O programie..."));
    setFont(DialogUnits::DialogFont());
    setFixedSize(DialogUnits::ToPixels(0, 0, kClientWidth, kClientHeight).size());

    auto* pIcon = new QLabel(this);
    pIcon->setObjectName(QStringLiteral("iconApp"));
    pIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Drawn for the screen's pixels: sharp on a scaled screen too.
    pIcon->setPixmap(Resources::LoadIcon(Resources::kIconApp).pixmap(QSize(32, 32), devicePixelRatioF()));
    pIcon->setAccessibleName(QStringLiteral("Ikona programu"));
    // An icon static takes the size of its icon.
    pIcon->setGeometry(QRect(DialogUnits::ToPixels(10, 19, 21, 20).topLeft(), QSize(32, 32)));

    AddStatic(this, "labelTitle", QString::fromUtf8(Credits::kTitle), 37, 5, 151, 8);

    auto* pOk = new QPushButton(QStringLiteral("OK"), this);
    pOk->setObjectName(QStringLiteral("buttonOk"));
    pOk->setDefault(true);
    pOk->setGeometry(DialogUnits::ToPixels(108, 85, 55, 14));
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);

    PlaceLink(m_linkAuthor, "linkAuthor", QString::fromStdString(Credits::AuthorLine()), 94, 17, 125, 8);
    PlaceLink(m_linkCoauthor, "linkCoauthor", QString::fromStdString(Credits::CoauthorLine()), 93, 25, 172, 8);
    PlaceLink(m_linkWebsite, "linkWebsite", QString::fromUtf8(Credits::kWebsite), 94, 33, 88, 8);

    // Each link's label is its label for screen readers too.
    AddStatic(this, "labelAuthor", QString::fromUtf8("Autor programu:"), 37, 17, 54, 8)->setBuddy(&m_linkAuthor);
    AddStatic(this, "labelCoauthor", QString::fromUtf8("Pomysł i dane:"), 37, 25, 48, 8)->setBuddy(&m_linkCoauthor);
    AddStatic(this, "labelWebsite", QString::fromUtf8("Vantablok:"), 37, 33, 54, 8)->setBuddy(&m_linkWebsite);
    // Several lines, spaced by the font's own line spacing.
    auto* pNote = AddStatic<CStaticText>(this, "labelNote",
        QString::fromUtf8("Najnowsza wersja aplikacji zawsze dostępna będzie na stronach "
                          "Vantablok. Jeśli masz jakiekolwiek spostrzeżenia czy uwagi "
                          "odnośnie programu, to napisz do mnie (Quorvin)."),
        kMargin, 45, 258, 26);
    pNote->setWordWrap(true);
    AddStatic(this, "labelManual", QString::fromUtf8("Szczegółowy opis funkcji programu znajdziesz w pliku:"), kMargin,
        72, 173, 8)
        ->setBuddy(&m_linkManual);

    PlaceLink(m_linkManual, "linkManual", QString::fromUtf8(Credits::kManualFile), 182, 72, 30, 8);
    DialogUnits::FitDialogFont(this);

    pOk->setFocus();
}

CAboutDlg::~CAboutDlg() = default;

int CAboutDlg::DoModal()
{
    return exec();
}
