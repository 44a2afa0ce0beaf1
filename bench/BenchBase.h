#pragma once

#include "support/TempDataDir.h"

#include <string>

// A generated contact base of nDescriptions records (a third with a female
// text, spread over all levels; about 121 bytes a record, with texts a little
// shorter than the shipped base's), 300 first names and 400 surnames.
inline void WriteBenchBase(const CTempDataDir& dir, int nDescriptions)
{
    std::string descriptions = "# generated for benchmarks\r\n";
    descriptions.reserve(static_cast<std::size_t>(nDescriptions) * 125);
    for (int i = 0; i < nDescriptions; ++i) {
        const int nFrom = 1 + i % 10;
        const int nTo = nFrom + (i / 10) % (11 - nFrom);
        descriptions += "@ poziom:" + std::to_string(nFrom) + "-" + std::to_string(nTo)
            + (i % 7 == 0 ? " szansa:40" : "") + "\r\nKontakt numer " + std::to_string(i)
            + ", kt\xF3ry zna ka\xBF"
              "d\xB9 drog\xEA przez pustkowia i bierze za to uczciw\xB9 cen\xEA.\r\n";
        if (i % 3 == 0)
            descriptions += "Kontaktka numer " + std::to_string(i)
                + ", kt\xF3ra zna ka\xBF"
                  "d\xB9 drog\xEA.\r\n";
    }
    std::string names = "{meskie}\r\n";
    for (int i = 0; i < 150; ++i)
        names += "Imie" + std::to_string(i) + "\r\n";
    names += "{zenskie}\r\n";
    for (int i = 0; i < 150; ++i)
        names += "Imiona" + std::to_string(i) + "\r\n";
    std::string surnames;
    for (int i = 0; i < 400; ++i)
        surnames += "Nazwisko" + std::to_string(i) + "\r\n";
    dir.WriteBase(surnames, names, descriptions);
}
