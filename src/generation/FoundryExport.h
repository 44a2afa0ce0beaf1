#pragma once

#include "generation/ContactList.h"
#include "generation/LevelCurve.h"

#include <string_view>

class CContactBase;
class CReportStream;

// Documents for Foundry Virtual Tabletop as its "Import Data" takes them, in
// the data model of its version 12 (which later versions migrate): a journal
// entry with one text page per contact, and a roll table over a whole contact
// base. Written in Windows-1250 bytes like the other exports; a stream that
// converts to UTF-8 gives the file Foundry reads.
class CFoundryExport final
{
public:
    static constexpr std::string_view s_svDefaultTitle = "Kontakty";

    // The journal entry's name, or the table's: UTF-8 as the user typed it.
    struct Journal
    {
        std::string_view svTitle = s_svDefaultTitle;
        bool bPlayer = false; // leave out what players must not see (reliability)
    };
    struct Table
    {
        std::string_view svTitle = s_svDefaultTitle;
        CurveValues special; // the curve whose levels the weights follow
        bool bUseChances = true;
    };

    // A JournalEntry: the title as its name, and per contact a text page in
    // HTML (format 1) named after the contact, with the levels, the sex and
    // the description. Stops early when out can take no more.
    static void WriteJournal(const ContactList& list, const Journal& journal, CReportStream& out);

    // A RollTable with one text result per description that a generation can
    // give, weighted by how likely it is to come as one contact
    // (CDescriptionOdds) and ranged one after another from 1; the formula
    // rolls one die over the whole range.
    static void WriteRollTable(const CContactBase& base, const Table& table, CReportStream& out);

    // Document ids as Foundry wants them, 16 letters and digits: a prefix
    // and the number n.
    static constexpr std::size_t s_nIdLength = 16;
};
