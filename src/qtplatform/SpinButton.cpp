/*
 * Steps an integer position inside a 16-bit range with a pair of arrows, and can mirror that
 * position in a line edit. Mouse presses, the repeat timer, accessibility actions and the buddy's
 * Up and Down keys all end in Step. Step re-reads the buddy when it holds an integer, reports the
 * delta, clamps the result and writes the field back. m_nPressed is shared by the mouse handlers,
 * OnRepeat and paintEvent: it picks the half drawn sunken and the direction the repeat steps in.
 */
#include "qtplatform/SpinButton.h"

#include "platform/Scan.h"
#include "qtplatform/SpinButtonAccessible.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace
{
// A press steps once at once, again after 400 ms, then every 60 ms while the button stays down.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 60;

// Step size after an arrow has been held this long, as the platform accelerates.
int Acceleration(qint64 nHeldMs)
{
    // E.g. held 3000 ms: below 5000 but at least 2000, so each repeat moves 5.
    if (nHeldMs >= 5000)
        return 20;
    if (nHeldMs >= 2000)
        return 5;
    return 1;
}

int Clamp16(int n)
{
    return std::clamp(n, -32768, 32767);
}
}

CSpinButton::CSpinButton(QWidget* pParent)
    : QWidget(pParent)
{
    // Without focus a click leaves the caret in the buddy, whose key presses eventFilter watches.
    setFocusPolicy(Qt::NoFocus);
    CSpinButtonAccessible::Install();
    m_timerRepeat.setSingleShot(false);
    connect(&m_timerRepeat, &QTimer::timeout, this, &CSpinButton::OnRepeat);
}

void CSpinButton::SetBuddy(QLineEdit* pBuddy)
{
    // The old buddy stops being filtered, so its arrow keys no longer step this control.
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = pBuddy;
    if (!m_pBuddy)
        return;
    m_pBuddy->installEventFilter(this);

    // Sit inside the right end of the field, at its height.
    const QRect rcBuddy = m_pBuddy->geometry();
    // Uses the current width, so that must be set first. E.g. field at x 10 with width 100 and own
    // width 16: the field shrinks to 84 and this sits at x 94.
    const int nWidth = width();
    m_pBuddy->setGeometry(rcBuddy.x(), rcBuddy.y(), std::max(0, rcBuddy.width() - nWidth), rcBuddy.height());
    setGeometry(rcBuddy.x() + rcBuddy.width() - nWidth, rcBuddy.y(), nWidth, rcBuddy.height());
}

void CSpinButton::SetRange(int nLower, int nUpper)
{
    m_nLower = Clamp16(nLower);
    m_nUpper = Clamp16(nUpper);
}

void CSpinButton::GetRange(int& nLower, int& nUpper) const
{
    nLower = m_nLower;
    nUpper = m_nUpper;
}

bool CSpinButton::GetPos(int& nPos)
{
    bool bRead = true;
    // On a failed read m_nPos keeps its last value, which is still handed back.
    if (m_bBuddyInt && m_pBuddy) {
        int nValue = 0;
        bRead = ReadBuddy(nValue);
        if (bRead)
            m_nPos = nValue;
    }
    nPos = m_nPos;
    return bRead;
}

void CSpinButton::SetPos(int nPos)
{
    m_nPos = Clamp(nPos);
    WriteBuddy();
}

void CSpinButton::Step(bool bUp, int nAmount)
{
    // Up moves toward the upper bound, whichever way round the range is.
    const int nDelta = ((m_nUpper >= m_nLower) == bUp) ? nAmount : -nAmount;
    int nValue = 0;
    // Starts from what the user typed; an unreadable field leaves the last position in use.
    if (m_bBuddyInt && m_pBuddy && ReadBuddy(nValue))
        m_nPos = nValue;
    emit deltaPos(nDelta);
    // The sum is formed in long long and clamped, so a value read from the field near the int
    // limits cannot overflow.
    m_nPos = Clamp(static_cast<long long>(m_nPos) + nDelta);
    WriteBuddy();
}

void CSpinButton::OnRepeat()
{
    // A modal box opened by a step takes the mouse: its release never reaches us.
    const QWidget* pModal = QApplication::activeModalWidget();
    // Stops once the press has ended, the left button is no longer down, or another window is
    // modal.
    if (m_nPressed == 0 || !(QGuiApplication::mouseButtons() & Qt::LeftButton) || (pModal && pModal != window())) {
        m_nPressed = 0;
        m_timerRepeat.stop();
        update();
        return;
    }
    // Only the first delay is 400 ms; every later repeat uses the short interval.
    m_timerRepeat.setInterval(kRepeatMs);
    Step(m_nPressed > 0, Acceleration(m_timeHeld.elapsed()));
}

bool CSpinButton::ReadBuddy(int& nValue) const
{
    const QByteArray text = m_pBuddy->text().toLatin1();
    // Leading space is refused and the whole text must be consumed: "12" reads, while " 12" and
    // "12a" do not.
    if (text.isEmpty() || Scan::IsSpace(text.front()))
        return false;
    int nRead = 0;
    if (Scan::Int(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), nRead)
        != static_cast<std::size_t>(text.size()))
        return false;
    nValue = nRead;
    return true;
}

void CSpinButton::WriteBuddy()
{
    if (!m_bBuddyInt || !m_pBuddy)
        return;
    const QString strText = QString::number(m_nPos);
    if (m_pBuddy->text() != strText)
        m_pBuddy->setText(strText);
}

int CSpinButton::Clamp(long long nPos) const
{
    // Min and max let a reversed range behave like a normal one.
    const long long nMin = std::min(m_nLower, m_nUpper);
    const long long nMax = std::max(m_nLower, m_nUpper);
    return static_cast<int>(std::clamp(nPos, nMin, nMax));
}

void CSpinButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int nHalf = height() / 2;
    const QRect rcHalves[2] = { QRect(0, 0, width(), nHalf), QRect(0, nHalf, width(), height() - nHalf) };
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = rcHalves[i];
        // Half 0 is the up arrow, sunken while m_nPressed is 1; the lower half is sunken while it
        // is -1.
        const bool bDown = (i == 0 && m_nPressed > 0) || (i == 1 && m_nPressed < 0);
        option.state |= bDown ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        option.rect = rcHalves[i].adjusted(3, 2, -3, -2);
        style()->drawPrimitive(
            i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &option, &painter, this);
    }
}

void CSpinButton::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(pEvent);
        return;
    }
    // The halves as paintEvent draws them: the upper one has the shorter half of an odd height.
    const int nHalf = height() / 2;
    // The first step is made at once; the timer repeats it, and m_timeHeld drives the
    // acceleration.
    m_nPressed = pEvent->position().y() < nHalf ? 1 : -1;
    m_timeHeld.start();
    update();
    Step(m_nPressed > 0, 1);
    m_timerRepeat.start(kFirstRepeatMs);
}

void CSpinButton::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(pEvent);
        return;
    }
    m_nPressed = 0;
    m_timerRepeat.stop();
    update();
}

bool CSpinButton::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pBuddy && pEvent->type() == QEvent::KeyPress) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        // Only bare or keypad arrows step; with any other modifier the field handles the key
        // itself.
        if (pKey->modifiers() == Qt::NoModifier || pKey->modifiers() == Qt::KeypadModifier) {
            if (pKey->key() == Qt::Key_Up || pKey->key() == Qt::Key_Down) {
                Step(pKey->key() == Qt::Key_Up, 1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}
