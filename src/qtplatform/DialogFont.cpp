#include "qtplatform/DialogFont.h"

#include "qtplatform/DialogUnits.h"
#include "qtplatform/GdiFont.h"
#include "qtplatform/GroupBox.h"
#include "qtplatform/StaticText.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <optional>

namespace
{
const QString kTahoma = QStringLiteral("Tahoma");

// 8 points at 96 dpi.
constexpr int kEmPixels = 11;
// A fallback face goes no smaller than this.
constexpr int kSmallestEmPixels = 7;

// The alphabet whose average advance gives the horizontal base unit, and its
// advance in the dialog font's Tahoma (11 pixels, 98 % spacing), which makes
// base units of 6 pixels. A fallback face is narrowed to this.
const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
constexpr int kAlphabetWidth = 307;

// How far FitDialogFont narrows: letter spacing down to this percentage,
// then letters down to this stretch, in these steps.
constexpr int kNarrowestSpacing = 90;
constexpr int kNarrowestStretch = 50;
constexpr int kStretchStep = 2;

struct FallbackForcing
{
    bool bForce = false;
    QString strFamily;
};

FallbackForcing& Forcing()
{
    static FallbackForcing s_forcing;
    return s_forcing;
}

std::optional<QFont>& CachedFont()
{
    static std::optional<QFont> s_font;
    return s_font;
}

QFont TahomaFont()
{
    QFont font(kTahoma);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kEmPixels);
    // The hinted advances run about 2% wider than the layouts were made for;
    // without this the longest single-line labels lose their last letters.
    font.setLetterSpacing(QFont::PercentageSpacing, 98);
    return font;
}

QFont FallbackFont(const QString& strFamily)
{
    QFont font(strFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    // The largest size, up to Tahoma's, whose lines fit the 13 pixels of the
    // vertical base unit, as Tahoma's do.
    int nSize = kEmPixels;
    for (; nSize > kSmallestEmPixels; --nSize) {
        font.setPixelSize(nSize);
        if (DialogUnits::LineSpacing(font) <= DialogUnits::kBaseUnitY)
            break;
    }
    font.setPixelSize(nSize);
    // Then letters as narrow as Tahoma's on average; a condensed cut of the
    // face serves where the font configuration has one.
    for (int nStretch = 100; nStretch > kNarrowestStretch; --nStretch) {
        font.setStretch(nStretch);
        if (QFontMetrics(font).horizontalAdvance(kAlphabet) <= kAlphabetWidth)
            break;
    }
    return font;
}

QFont MakeDialogFont()
{
    const FallbackForcing& forcing = Forcing();
    if (!forcing.bForce && CGdiFont::ResolveFamily(kTahoma) == kTahoma)
        return TahomaFont();
    return FallbackFont(forcing.strFamily.isEmpty() ? CGdiFont::FallbackFamily() : forcing.strFamily);
}

int Stretch(const QFont& font)
{
    return font.stretch() == QFont::AnyStretch ? 100 : font.stretch();
}

int Spacing(const QFont& font)
{
    if (font.letterSpacingType() != QFont::PercentageSpacing || font.letterSpacing() == 0.0)
        return 100;
    return qRound(font.letterSpacing());
}

// How many pixels a control's text overreaches the room it has; 0 or less
// when it fits.
int Overflow(const QWidget& widget)
{
    const QFontMetrics fm = widget.fontMetrics();
    if (const auto* pGroup = qobject_cast<const CGroupBox*>(&widget)) {
        // The caption's background may reach the pixel next to the frame's right line.
        return pGroup->CaptionRect().isEmpty() ? 0 : pGroup->CaptionRect().right() - (pGroup->width() - 2);
    }
    if (const auto* pCheck = qobject_cast<const QCheckBox*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(pCheck);
        option.text = pCheck->text();
        const QRect rcText = pCheck->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, pCheck);
        return fm.horizontalAdvance(pCheck->text()) - rcText.width();
    }
    if (const auto* pButton = qobject_cast<const QPushButton*>(&widget)) {
        if (pButton->text().isEmpty())
            return 0;
        QStyleOptionButton option;
        option.initFrom(pButton);
        option.text = pButton->text();
        const QRect rcText = pButton->style()->subElementRect(QStyle::SE_PushButtonContents, &option, pButton);
        return fm.horizontalAdvance(pButton->text()) - rcText.width();
    }
    if (const auto* pLabel = qobject_cast<const QLabel*>(&widget)) {
        const auto* pStatic = qobject_cast<const CStaticText*>(pLabel);
        if (pLabel->text().isEmpty() || (pStatic && pStatic->IsShrinkToFit()))
            return 0;
        const QRect rc = pLabel->contentsRect();
        if (pLabel->wordWrap())
            return pLabel->heightForWidth(pLabel->width()) - pLabel->height();
        int nOverflow = 0;
        for (const QString& strLine : pLabel->text().split(QLatin1Char('\n')))
            nOverflow = std::max(nOverflow, fm.horizontalAdvance(strLine) - rc.width());
        return nOverflow;
    }
    return 0;
}

bool TextsFit(const QWidget& dialog)
{
    const QList<QWidget*> controls = dialog.findChildren<QWidget*>();
    return std::all_of(controls.begin(), controls.end(),
        [](const QWidget* pControl) { return pControl->isWindow() || Overflow(*pControl) <= 0; });
}
}

namespace DialogUnits
{
QFont DialogFont()
{
    std::optional<QFont>& cached = CachedFont();
    if (!cached)
        cached = MakeDialogFont();
    return *cached;
}

int LineSpacing(const QFont& font)
{
    // usWinAscent and usWinDescent, big-endian words at 74 and 76 of the OS/2 table.
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    if (os2.size() >= 78 && raw.unitsPerEm() > 0) {
        const auto word = [&os2](int nOffset) {
            return static_cast<int>(
                (static_cast<unsigned char>(os2.at(nOffset)) << 8) | static_cast<unsigned char>(os2.at(nOffset + 1)));
        };
        const qreal dScale = raw.pixelSize() / raw.unitsPerEm();
        const int nSpacing = qRound(word(74) * dScale) + qRound(word(76) * dScale);
        if (nSpacing > 0)
            return nSpacing;
    }
    return QFontMetrics(font).height();
}

LineExtent FullLineExtent(const QFont& font)
{
    const QFontMetrics fm(font);
    int nAscent = fm.ascent();
    int nDescent = fm.descent();
    int nPitch = fm.lineSpacing();
    const QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid() && raw.unitsPerEm() > 0) {
        const qreal dScale = raw.pixelSize() / raw.unitsPerEm();
        const auto word = [dScale](const QByteArray& table, int nOffset, bool bSigned) {
            const int nWord = (static_cast<unsigned char>(table.at(nOffset)) << 8)
                | static_cast<unsigned char>(table.at(nOffset + 1));
            return qRound((bSigned && nWord >= 0x8000 ? nWord - 0x10000 : nWord) * dScale);
        };
        // Each set of metrics: its ascent, its descent (downwards) and its line gap.
        const auto take = [&](int nSetAscent, int nSetDescent, int nSetGap) {
            nAscent = std::max(nAscent, nSetAscent);
            nDescent = std::max(nDescent, nSetDescent);
            nPitch = std::max(nPitch, nSetAscent + nSetDescent + std::max(nSetGap, 0));
        };
        // hhea: ascender, descender (negative) and line gap at 4, 6 and 8.
        const QByteArray hhea = raw.fontTable("hhea");
        if (hhea.size() >= 10)
            take(word(hhea, 4, true), -word(hhea, 6, true), word(hhea, 8, true));
        // OS/2: the typographic ones at 68, 70 and 72; the Windows ascent and
        // descent (unsigned, no gap) at 74 and 76.
        const QByteArray os2 = raw.fontTable("OS/2");
        if (os2.size() >= 78) {
            take(word(os2, 68, true), -word(os2, 70, true), word(os2, 72, true));
            take(word(os2, 74, false), word(os2, 76, false), 0);
        }
    }
    // Hinting can push a glyph a pixel beyond every table (Tahoma's accented
    // capitals above 11 pixels): the ink of the letters a report can hold.
    static const QString s_strLetters = [] {
        QString str;
        for (char16_t c = 0x21; c < 0x7F; ++c)
            str += QChar(c);
        return str
            + QString::fromUtf8("ĄĆĘŁŃÓŚŹŻąćęłńóśźżŠŤŽšťžĽľŔÁÂĂÄĹÇČÉËĚÍÎĎĐŇÔŐÖŘŮÚŰÜÝŢßŕáâăäĺçčéëěíîďđňôőöřůúűüýţ"
                                "„‚…†‡‰‹›‘’“”•–—™˘˙˝˛¦§¨©«¬®°±´µ¶·¸»ˇ");
    }();
    const QRect rcInk = fm.tightBoundingRect(s_strLetters);
    nAscent = std::max(nAscent, -rcInk.top());
    nDescent = std::max(nDescent, rcInk.bottom() + 1);
    nPitch = std::max(nPitch, nAscent + nDescent);
    // Room to spare is shared above and below the text.
    return { nAscent + (nPitch - nAscent - nDescent) / 2, nPitch };
}

void FitDialogFont(QWidget* pDialog)
{
    QFont font = pDialog->font();
    while (!TextsFit(*pDialog)) {
        if (Spacing(font) > kNarrowestSpacing)
            font.setLetterSpacing(QFont::PercentageSpacing, Spacing(font) - 1);
        else if (Stretch(font) > kNarrowestStretch)
            font.setStretch(std::max(kNarrowestStretch, Stretch(font) - kStretchStep));
        else
            return; // nothing narrower left to try
        pDialog->setFont(font);
    }
}

void ForceFallback(bool bForce, const QString& strFamily)
{
    Forcing() = { bForce, strFamily };
    CachedFont().reset();
}
}
