#pragma once

#include "generation/ContactList.h"

#include <QRectF>
#include <QSizeF>

#include <vector>

class QPrinter;

// The contact cards of the HTML export, printed through Qt: two cards side by
// side in the reading order, each drawn whole on one page, a row that does not
// fit moved to the next one; a printer that writes PDF makes the same.
class CCardPrinter final
{
public:
    struct Placement
    {
        int nPage = 0; // from 0
        QRectF rect; // on the page, in its device units
    };

    // Places cards of the given heights two to a row, dGap apart, on pages of
    // the given size, the first page's cards below dTop. A card taller than a
    // page starts one, at its top.
    static std::vector<Placement> Layout(
        const std::vector<double>& heights, const QSizeF& page, double dGap, double dTop);

    // Prints the title and the cards of list on printer; false when the
    // printer cannot be painted on.
    static bool Print(const ContactList& list, QPrinter& printer);
};
