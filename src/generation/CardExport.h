#pragma once

#include "generation/ContactList.h"

#include <string_view>

class CReportStream;

// Contact cards to print: one self-contained HTML page (inline style, no
// script, nothing to fetch) with one card per contact, two cards side by side
// on A4 and on a wide screen, one on a narrow one. A card is one unbreakable
// box, so no card is ever split between two pages.
class CCardExport final
{
public:
    struct Page
    {
        std::string_view svTitle = "Kontakty"; // UTF-8, as the user typed it
        bool bPlayer = false; // leave out what players must not see (reliability)
    };

    // The page in Windows-1250 bytes declared as UTF-8: write it through a
    // stream that converts. Stops early when out can take no more.
    static void WriteHtml(const ContactList& list, const Page& page, CReportStream& out);
};
