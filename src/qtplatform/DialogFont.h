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

// Where a line of text in font puts its base line and the next line, from
// the face's full extent: the largest ascent and descent of its Windows,
// horizontal-header and typographic metrics and Qt's, and the line gap. Qt
// takes a face's smaller typographic metrics where the face asks for them,
// and Tahoma's accents and descenders then overreach the lines (10 pixels at
// the dialog size where the glyphs need 13).
struct LineExtent
{
    int nAscent = 0; // from the top of the line to its base line
    int nPitch = 0; // from one line's top to the next one's
};
LineExtent FullLineExtent(const QFont& font);

// Narrows the font of pDialog, which its controls inherit, until the text of
// every label, link, check box, push button and group box fits the room its
// control gives it: less space between letters first, then narrower letters.
// A font under which everything fits stays as it is.
void FitDialogFont(QWidget* pDialog);

// For tests: with bForce, DialogFont() acts as if no Tahoma were installed
// and takes strFamily, or when that is empty the usual fallback face.
void ForceFallback(bool bForce, const QString& strFamily = QString());
}
