#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace DialogUnits
{
// The 8-point dialog font for every dialog of the program, of the 6 x 13
// pixel base units that the layouts assume: Tahoma at an 11-pixel em (an
// installed Tahoma, the copy installed beside the program or Wine's); without
// one, the fallback face at the largest size whose lines fit 13 pixels,
// narrowed to Tahoma's average letter width. Needs a QGuiApplication.
QFont DialogFont();

// The pitch of the lines of a text in font, as dialogs space them: the
// face's own (Windows) ascent and descent where it has them, which for
// Tahoma at the dialog size is 13 pixels where Qt reckons 10; else Qt's
// height.
int LineSpacing(const QFont& font);

// Narrows the font of pDialog, which its controls inherit, until the text of
// every label, link, check box, push button and group box fits the room its
// control gives it: less space between letters first, then narrower letters.
// A font under which everything fits stays as it is.
void FitDialogFont(QWidget* pDialog);

// For tests: with bForce, DialogFont() acts as if no Tahoma were installed
// and takes strFamily, or when that is empty the usual fallback face.
void ForceFallback(bool bForce, const QString& strFamily = QString());
}
