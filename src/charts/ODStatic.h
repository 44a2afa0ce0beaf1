#pragma once

#include "qtplatform/DeviceContext.h"
#include "qtplatform/GdiBrush.h"
#include "qtplatform/GdiFont.h"

#include <QWidget>

struct ContactBaseStats;

// Ten whole numbers, one for each level 1 to 10, as a row of bars scaled so
// that the largest fills the height, with the level number under each bar.
// Reports a left click (as a notifying static control does); never changes
// anything by itself.
class CODStatic : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CODStatic)

public:
    explicit CODStatic(QWidget* pParent = nullptr);
    ~CODStatic() override;

    // Takes the description counts of levels 1 to 10. Does not repaint.
    void SetLevelValues(const ContactBaseStats& stats);

    // Brings the accessible description, what the chart shows in words, up to
    // date; an owner that changes the view by other means than the setters
    // calls it afterwards.
    void UpdateDescription();

    // Paints the whole control into rcItem (its client area) on dc, whose
    // background colour is the colour around the control.
    virtual void DrawItem(CDeviceContext& dc, const QRect& rcItem);

signals:
    void clicked();

protected:
    // The ten values as bars across rc, scaled so that the largest is nLabelSpace
    // pixels shorter than rc, on a base line 10 pixels above rc's bottom with
    // each level's number under its bar. The bars share the width less nReserve
    // pixels, nGap pixels apart, centred by the remainder.
    void DrawBars(CDeviceContext& dc, const QRect& rc, int nLabelSpace, int nReserve, int nGap);

    // What the chart shows, in words, for screen readers: each level with its value.
    virtual QString Describe() const;

    // Pixels kept between two labels, so that their letters never touch.
    static constexpr int kLabelGap = 1;

    // For each level 1 to 10 (entry 0 unused): the middle column or the top row of its bar.
    using BarTops = int[11];
    // Draws over the bars once they and their numbers are drawn, above the
    // base line nBase: nothing here.
    virtual void DrawBarLabels(
        CDeviceContext& dc, const QRect& rc, int nBase, const BarTops& centres, const BarTops& tops);

    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;

    int m_nValues[11] = {}; // entries 1..10
    CGdiFont m_fontLevel;
    CGdiBrush m_brushBar;
};
