/*
 * Gives screen readers a link role for CStaticLink labels. Install registers a factory once, and
 * Qt then calls Create for each object; Create answers only for CStaticLink. The interface keeps
 * no state of its own: name, description and value are read from the label at each call. Its
 * single press action replays a left click on the label.
 */
#include "about/StaticLinkAccessible.h"

#include "about/StaticLink.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

CStaticLinkAccessible::CStaticLinkAccessible(CStaticLink* pLink)
    : QAccessibleWidget(pLink, QAccessible::Link)
{ }

void CStaticLinkAccessible::Install()
{
    // The initialiser of a function-local static runs once, so repeated calls register the factory
    // only once.
    static const bool s_bInstalled = [] {
        QAccessible::installFactory(&CStaticLinkAccessible::Create);
        return true;
    }();
    Q_UNUSED(s_bInstalled);
}

QAccessibleInterface* CStaticLinkAccessible::Create(const QString& strClass, QObject* pObject)
{
    // The factory is asked about every accessible object, and any class name but the link's gets
    // nullptr.
    if (strClass != QLatin1String(CStaticLink::staticMetaObject.className()))
        return nullptr;
    auto* pLink = qobject_cast<CStaticLink*>(pObject);
    return pLink ? new CStaticLinkAccessible(pLink) : nullptr;
}

CStaticLink* CStaticLinkAccessible::Link() const
{
    return static_cast<CStaticLink*>(widget());
}

QString CStaticLinkAccessible::Target() const
{
    // The rule of the click, without fetching: the link keeps what a click fetched.
    return Link()->GetLink().isEmpty() ? Link()->text() : Link()->GetLink();
}

QAccessible::Role CStaticLinkAccessible::role() const
{
    return QAccessible::Link;
}

QString CStaticLinkAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && Link()->accessibleName().isEmpty())
        return Link()->text();
    // Value is always the target, while Description falls back to it only when no accessible
    // description was set.
    if ((t == QAccessible::Description && Link()->accessibleDescription().isEmpty()) || t == QAccessible::Value)
        return Target();
    return QAccessibleWidget::text(t);
}

QStringList CStaticLinkAccessible::actionNames() const
{
    return { pressAction() };
}

void CStaticLinkAccessible::doAction(const QString& strAction)
{
    if (strAction != pressAction())
        return;
    // A left click in the middle of the link, so that opening it is the click's own doing.
    CStaticLink* pLink = Link();
    const QPointF ptLocal = QRectF(pLink->rect()).center();
    const QPointF ptGlobal = pLink->mapToGlobal(ptLocal);
    QMouseEvent press(QEvent::MouseButtonPress, ptLocal, ptGlobal, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The press runs the label's own handler, during which the label may be destroyed. The
    // QPointer is null then, and no release is sent.
    const QPointer<CStaticLink> pAlive(pLink);
    QCoreApplication::sendEvent(pLink, &press);
    if (!pAlive)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, ptLocal, ptGlobal, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pLink, &release);
}

QStringList CStaticLinkAccessible::keyBindingsForAction(const QString& /*strAction*/) const
{
    return {};
}
