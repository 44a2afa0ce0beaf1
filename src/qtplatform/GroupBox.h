#pragma once

#include <QGroupBox>
#include <QRect>
#include <QString>

// A group box as dialogs draw it: a one-pixel frame whose top line runs
// through the middle of the caption's line, and the caption written on the
// dialog's background, which hides any frame line behind it. Where frames
// overlap, the frame whose caption another frame's line crosses lies above
// that frame, and the caption reads clean.
class CGroupBox final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CGroupBox)

public:
    explicit CGroupBox(const QString& strTitle, QWidget* pParent = nullptr);

    // Where the caption's background goes, in the box's coordinates: the
    // text with a pixel either side, one line high. Empty without a caption.
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};
