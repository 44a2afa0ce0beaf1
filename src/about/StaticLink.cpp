#include "about/StaticLink.h"

#include "about/StaticLinkAccessible.h"
#include "res/Resources.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUrl>

const QColor CStaticLink::s_crUnvisited(0, 0, 255);
const QColor CStaticLink::s_crVisited(128, 0, 128);
const QCursor* CStaticLink::s_hLinkCursor = nullptr;
bool CStaticLink::s_bCursorTried = false;

CStaticLink::CStaticLink(QWidget* pParent, int nId, const QString& strLink, bool bAutoDelete)
    : QLabel(pParent)
    , m_strLink(strLink)
    , m_crText(s_crUnvisited)
    , m_bAutoDelete(bAutoDelete)
    , m_nId(nId)
{
    // Only ever plain text: a target or a name must not turn into markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (m_bAutoDelete)
        setAttribute(Qt::WA_DeleteOnClose);
    // A widget's cursor covers its whole rectangle, not only the text.
    if (const QCursor* pCursor = LinkCursor())
        setCursor(*pCursor);
    CStaticLinkAccessible::Install();
}

CStaticLink::~CStaticLink() = default;

const QCursor* CStaticLink::LinkCursor()
{
    if (!s_hLinkCursor && !s_bCursorTried) {
        s_bCursorTried = true;
        // Shared by every link for the rest of the run; deliberately never freed.
        s_hLinkCursor = new QCursor(Qt::PointingHandCursor);
    }
    return s_hLinkCursor;
}

void CStaticLink::paintEvent(QPaintEvent* pEvent)
{
    // Anything but plain text (a picture, markup set from outside) paints the ordinary way.
    if (textFormat() != Qt::PlainText || !pixmap().isNull() || movie()) {
        QLabel::paintEvent(pEvent);
        return;
    }
    if (!m_fontUnderline) {
        QFont font = this->font();
        font.setUnderline(true);
        m_fontUnderline = font;
    }
    // No background of our own: the dialog shows through around the text.
    QPainter painter(this);
    painter.setFont(*m_fontUnderline);
    painter.setPen(m_crText);
    int nFlags = static_cast<int>(alignment());
    if (wordWrap())
        nFlags |= Qt::TextWordWrap;
    painter.drawText(contentsRect(), nFlags, text());
}

void CStaticLink::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(pEvent);
        return;
    }
    pEvent->accept();

    if (m_strLink.isEmpty()) {
        const QString strResource = Resources::LoadString(m_nId);
        m_strLink = strResource.isEmpty() ? text() : strResource;
    }
    if (m_strLink.isEmpty())
        return;

    // Whatever opens the target may run an event loop; the link may not outlive it.
    const QPointer<CStaticLink> pSelf(this);
    const bool bOpened = OpenTarget(m_strLink);
    if (!pSelf)
        return;
    if (bOpened) {
        m_crText = s_crVisited;
        update();
    } else {
        QApplication::beep();
    }
}

void CStaticLink::changeEvent(QEvent* pEvent)
{
    // The underlined copy follows the control's font.
    if (pEvent->type() == QEvent::FontChange)
        m_fontUnderline.reset();
    QLabel::changeEvent(pEvent);
}

bool CStaticLink::OpenTarget(const QString& strTarget)
{
    // The target goes to the desktop as one URL, never through a command line.
    const QUrl url(strTarget, QUrl::StrictMode);
    // One letter before a colon is a drive, not a scheme.
    if (url.isValid() && url.scheme().size() > 1)
        return QDesktopServices::openUrl(url);

    // A plain name is a file in the working directory; a missing one fails
    // here rather than leaving the desktop to complain.
    const QFileInfo info(QDir::current().absoluteFilePath(strTarget));
    if (!info.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
