#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QLineEdit;

// The up-down control: two small arrow buttons beside an edit field (its
// buddy). Every step is reported through deltaPos before it is made: the
// position moves toward the upper bound for the up arrow, so with the default
// range (upper bound 0 below lower bound 100) one step up reports -1. A step
// never wraps around the range. Holding an arrow repeats the step, with
// larger deltas the longer it is held. The Up and Down keys in the buddy step
// too.
class CSpinButton final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CSpinButton)

public:
    explicit CSpinButton(QWidget* pParent = nullptr);

    // Attaches to pBuddy: takes the right end of the field's rectangle (the
    // field gives up that room) and the field's Up and Down keys.
    void SetBuddy(QLineEdit* pBuddy);

    // When set, the position follows the buddy's text: it is read back from
    // the field before every step and written into it after.
    void SetBuddyInt(bool bBuddyInt) { m_bBuddyInt = bBuddyInt; }

    // Bounds are 16-bit like the platform's; values beyond are clamped to it.
    void SetRange(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;

    // With a buddy integer, re-reads the field first: false when its whole
    // text is no decimal integer (nPos then gets the last position).
    bool GetPos(int& nPos);

    // Clamped to the range; with a buddy integer also written into the field.
    void SetPos(int nPos);

    // The single step of a click on the up or the down arrow.
    void StepOnce(bool bUp) { Step(bUp, 1); }

signals:
    // One step of nDelta positions is about to be made.
    void deltaPos(int nDelta);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Step(bool bUp, int nAmount);
    void OnRepeat();
    bool ReadBuddy(int& nValue) const;
    void WriteBuddy();
    int Clamp(long long nPos) const;

    QLineEdit* m_pBuddy = nullptr;
    bool m_bBuddyInt = false;
    int m_nLower = 100;
    int m_nUpper = 0;
    int m_nPos = 0;
    int m_nPressed = 0; // 1 up arrow held, -1 down arrow held, 0 none
    QTimer m_timerRepeat;
    QElapsedTimer m_timeHeld;
};
