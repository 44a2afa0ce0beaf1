#pragma once

#include <QFont>
#include <QString>

// A font for CDeviceContext, asked for as the Windows drawing interface asks:
// a face name, a height and a weight. A face that is not installed is
// replaced by a sans-serif one of the same cell height. Not valid until made;
// selecting an invalid font changes nothing.
class CGdiFont final
{
public:
    CGdiFont() = default;

    // nHeight > 0: cell height (ascent + descent) in pixels; nHeight < 0:
    // character height, taken as the pixel size; 0: the default size.
    // False when no font can be made (no GUI application is running).
    bool CreateFont(const QString& strFace, int nHeight, int nWeight);

    bool IsValid() const { return m_bValid; }

    // The installed family for a face name: the face itself, else the
    // fallback. For Tahoma a copy installed beside the program or Wine's copy
    // counts as installed.
    static QString ResolveFamily(const QString& strFace);
    // The sans-serif face that stands in for a missing one: DejaVu Sans,
    // else what the font configuration calls sans-serif.
    static QString FallbackFamily();
    const QFont& GetFont() const { return m_font; }

private:
    bool m_bValid = false;
    QFont m_font;
};
