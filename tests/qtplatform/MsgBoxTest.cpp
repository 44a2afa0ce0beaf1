/*
 * Checks that MsgBox::Show presents its text in the dialog font even when the application font
 * differs. A zero-delay timer, run by the box's modal loop, records the label's font and the box's
 * text and accepts the box. A second timer closes any modal widget after five seconds, so the test
 * cannot hang. The recorded values are compared once Show returns.
 */
#include "qtplatform/MsgBox.h"
#include "qtplatform/DialogFont.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestMsgBox : public QObject
{
    Q_OBJECT

private slots:
    void SpeaksInTheDialogFont();
};

void TestMsgBox::SpeaksInTheDialogFont()
{
    // An application font unlike the dialogs' one, as a desktop's may be.
    QFont appFont(QStringLiteral("DejaVu Serif"));
    appFont.setPixelSize(17);
    QApplication::setFont(appFont);

    QWidget owner;
    QFont shownFont;
    QString strShown;
    // Queued before Show, so it can only run inside the box's modal event loop.
    QTimer::singleShot(0, &owner, [&] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!pBox)
            return;
        const QLabel* pText = pBox->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        shownFont = pText ? pText->font() : QFont();
        strShown = pBox->text();
        pBox->accept();
    });
    // Ends the box should it not have been found.
    QTimer::singleShot(5000, &owner, [] {
        if (QWidget* pModal = QApplication::activeModalWidget())
            pModal->close();
    });
    MsgBox::Show(&owner, QStringLiteral("Please enter a number."), QStringLiteral("merovil"), MsgBox::Icon::Warning);

    QCOMPARE(strShown, QStringLiteral("Please enter a number."));
    QCOMPARE(shownFont, DialogUnits::DialogFont());
}

QTEST_MAIN(TestMsgBox)
#include "MsgBoxTest.moc"
