#include "about/StaticLink.h"

#include "about/StaticLinkAccessible.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QToolTip>
#include <QUrl>

const QColor CStaticLink::s_crUnvisited(0, 0, 255);
const QColor CStaticLink::s_crVisited(128, 0, 128);
const QCursor* CStaticLink::s_hLinkCursor = nullptr;
bool CStaticLink::s_bCursorTried = false;
// The freedesktop.org opener: it hands the target to the user's mail program,
// browser or viewer and exits with 0 only when one took it.
QString CStaticLink::s_strOpener = QStringLiteral("xdg-open");

CStaticLink::CStaticLink(QWidget* pParent, const QString& strLink)
    : QLabel(pParent)
    , m_strLink(strLink)
    , m_crText(s_crUnvisited)
{
    // Only ever plain text: a target or a name must not turn into markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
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

    if (m_strLink.isEmpty())
        m_strLink = LinkText();
    if (m_strLink.isEmpty())
        return;
    OpenTarget(GetTarget());
}

void CStaticLink::contextMenuEvent(QContextMenuEvent* pEvent)
{
    QString strAddress = GetTarget();
    if (strAddress.isEmpty()) {
        QLabel::contextMenuEvent(pEvent);
        return;
    }
    // Without a mail program the address is what the user needs, not the URL.
    const QUrl url(strAddress, QUrl::StrictMode);
    if (url.scheme() == QStringLiteral("mailto"))
        strAddress = url.path();

    // Shown without a loop of its own: it closes itself and goes away.
    auto* pMenu = new QMenu(this);
    pMenu->setObjectName(QStringLiteral("menuLink"));
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    pMenu->addAction(
        QString::fromUtf8("Kopiuj adres"), pMenu, [strAddress] { QGuiApplication::clipboard()->setText(strAddress); });
    pMenu->popup(pEvent->globalPos());
    pEvent->accept();
}

bool CStaticLink::event(QEvent* pEvent)
{
    // The tooltip is the target itself, made when it is asked for, so that
    // it follows the text and the working directory.
    if (pEvent->type() == QEvent::ToolTip) {
        const QString strTarget = GetTarget();
        if (strTarget.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(pEvent)->globalPos(), strTarget, this);
        return true;
    }
    return QLabel::event(pEvent);
}

void CStaticLink::changeEvent(QEvent* pEvent)
{
    // The underlined copy follows the control's font.
    if (pEvent->type() == QEvent::FontChange)
        m_fontUnderline.reset();
    QLabel::changeEvent(pEvent);
}

void CStaticLink::SetOpener(const QString& strProgram)
{
    s_strOpener = strProgram;
}

QString CStaticLink::LinkText() const
{
    return m_strLink.isEmpty() ? text() : m_strLink;
}

QString CStaticLink::GetTarget() const
{
    const QString strLink = LinkText();
    if (strLink.isEmpty())
        return QString();
    // The target goes to the opener as one URL, never through a command line.
    const QUrl url(strLink, QUrl::StrictMode);
    // One letter before a colon is a drive, not a scheme.
    if (url.isValid() && url.scheme().size() > 1)
        return QString::fromLatin1(url.toEncoded());
    // A plain name is a file in the working directory; as an absolute path it
    // can never pass for an option of the opener.
    return QDir::cleanPath(QDir::current().absoluteFilePath(strLink));
}

void CStaticLink::OpenTarget(const QString& strTarget)
{
    // A missing file fails here rather than leaving the desktop to complain.
    if (QDir::isAbsolutePath(strTarget) && !QFileInfo::exists(strTarget)) {
        OnOpenFinished(false);
        return;
    }

    // The opener's exit status is the answer; starting it only means that it
    // runs. It may take its time (some wait until the viewer closes), so the
    // window goes on meanwhile. The process belongs to the application: it
    // outlives a box closed in the meantime and goes away when it is done.
    auto* pProcess = new QProcess(QCoreApplication::instance());
    pProcess->setProgram(s_strOpener);
    pProcess->setArguments({ strTarget });
    pProcess->setStandardInputFile(QProcess::nullDevice());
    pProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(pProcess, &QProcess::finished, pProcess, &QObject::deleteLater);
    connect(pProcess, &QProcess::errorOccurred, pProcess, [pProcess](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            pProcess->deleteLater();
    });
    connect(pProcess, &QProcess::finished, this, [this](int nExitCode, QProcess::ExitStatus status) {
        OnOpenFinished(status == QProcess::NormalExit && nExitCode == 0);
    });
    connect(pProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            OnOpenFinished(false);
    });
    pProcess->start();
}

void CStaticLink::OnOpenFinished(bool bOpened)
{
    if (bOpened) {
        m_crText = s_crVisited;
        update();
    } else {
        QApplication::beep();
    }
    emit openFinished(bOpened);
}
