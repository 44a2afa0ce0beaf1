#include "generation/ReportWriter.h"

#include "generation/ReportStream.h"
#include "platform/CodePage.h"
#include "platform/Prefetch.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace
{
// The fixed pieces of a contact's entry, in the order they are written;
// Write and ReportSize both take them from here. Windows-1250: ę 0xEA.
constexpr std::string_view s_svNumberOpen = "----------===[ ";
constexpr std::string_view s_svNumberClose = " ]===----------\r\nImi\xEA i nazwisko: ";
constexpr std::string_view s_svNameEnd = "\r\n";
constexpr std::string_view s_svValueOpen = " [";
constexpr std::string_view s_svValueClose = "]  ";
constexpr std::string_view s_svSexClose = "]\r\n";
constexpr std::string_view s_svEntryEnd = "\r\n\r\n";

constexpr std::size_t s_nFixedBytes = s_svNumberOpen.size() + s_svNumberClose.size() + 1 /* space */
    + s_svNameEnd.size() + std::string_view(CReportWriter::s_pszSpecialAbility).size() + s_svValueOpen.size()
    + s_svValueClose.size() + std::string_view(CReportWriter::s_pszReliability).size() + s_svValueOpen.size()
    + s_svValueClose.size() + std::string_view(CReportWriter::s_pszSex).size() + s_svValueOpen.size()
    + 1 /* sex code */ + s_svSexClose.size() + s_svEntryEnd.size();

std::size_t DecimalDigits(long long n)
{
    std::size_t nDigits = n < 0 ? 2 : 1;
    for (unsigned long long nRest
         = n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
         nRest >= 10; nRest /= 10)
        ++nDigits;
    return nDigits;
}

// Copies a piece of fixed length: the compiler makes it a few moves rather
// than a call.
template <std::size_t nSize> char* PutFixed(char* p, const char (&szText)[nSize])
{
    std::memcpy(p, szText, nSize - 1);
    return p + nSize - 1;
}

// The entry's own words and the data's bytes as the report's encoding has
// them: Windows-1250 as it is, or UTF-8, the fixed words written out in it
// and the data converted as it is copied.
struct Cp1250Entry
{
    static char* Put(char* p, std::string_view text)
    {
        // An empty name (an empty name table) may have no data at all.
        if (!text.empty())
            std::memcpy(p, text.data(), text.size());
        return p + text.size();
    }
    static constexpr char s_szNameLabel[] = " ]===----------\r\nImi\xEA i nazwisko: ";
    static constexpr char s_szSpecialLabel[] = "\r\nZdolno\x9C\xE6 Specjalna [";
    static constexpr char s_szReliabilityLabel[] = "]  Wiarygodno\x9C\xE6 [";
    static constexpr char s_szSexLabel[] = "]  P\xB3"
                                           "e\xE6 [";
};
struct Utf8Entry
{
    static char* Put(char* p, std::string_view text) { return p + CodePage::WriteCp1250AsUtf8(text, p); }
    static constexpr char s_szNameLabel[] = " ]===----------\r\nImi\xC4\x99 i nazwisko: ";
    static constexpr char s_szSpecialLabel[] = "\r\nZdolno\xC5\x9B\xC4\x87 Specjalna [";
    static constexpr char s_szReliabilityLabel[] = "]  Wiarygodno\xC5\x9B\xC4\x87 [";
    static constexpr char s_szSexLabel[] = "]  P\xC5\x82"
                                           "e\xC4\x87 [";
};

// A level 1..10, or any other number.
char* PutNumber(char* p, int n)
{
    if (n >= 0 && n <= 9) {
        *p = static_cast<char>('0' + n);
        return p + 1;
    }
    return std::to_chars(p, p + 12, n).ptr;
}

// The longest entry for the lengths of its texts: three numbers of at most
// 11 characters each.
std::size_t MostEntryBytes(const GeneratedContact& contact)
{
    constexpr std::size_t nNumberBytes = 3 * std::size_t { 11 };
    return s_nFixedBytes + nNumberBytes + contact.svFirstName.size() + contact.svSurname.size() + contact.svText.size();
}

// A contact's entry written at p, the pieces of s_sv... joined where they
// meet; returns its end.
template <class Entry> char* PutEntry(char* p, const GeneratedContact& contact)
{
    p = PutFixed(p, "----------===[ ");
    p = PutNumber(p, contact.nNumber);
    p = PutFixed(p, Entry::s_szNameLabel);
    p = Entry::Put(p, contact.svFirstName);
    *p++ = ' ';
    p = Entry::Put(p, contact.svSurname);
    p = PutFixed(p, Entry::s_szSpecialLabel);
    p = PutNumber(p, contact.nSpecialAbility);
    p = PutFixed(p, Entry::s_szReliabilityLabel);
    p = PutNumber(p, contact.nReliability);
    p = PutFixed(p, Entry::s_szSexLabel);
    p = Entry::Put(p, std::string_view(&contact.cSex, 1)); // a description's unknown code may be any byte
    p = PutFixed(p, "]\r\n");
    p = Entry::Put(p, contact.svText);
    return PutFixed(p, "\r\n\r\n");
}
} // namespace

void CReportWriter::Write(const ContactList& list, CReportStream& out)
{
    // The texts lie in the base in the order of the file, the contacts in
    // report order: each text is fetched a few entries ahead.
    constexpr std::size_t nAhead = 8;
    const std::vector<GeneratedContact>& contacts = list.contacts;
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        const GeneratedContact& contact = contacts[i];
        if (!out.IsGood())
            return;
        if (i + nAhead < contacts.size()) {
            const std::string_view svAhead = contacts[i + nAhead].svText;
            for (std::size_t nAt = 0; nAt < svAhead.size(); nAt += 64)
                Prefetch(svAhead.data() + nAt);
        }
        if (out.IsUtf8()) {
            // Each byte at most three; the fixed words fewer.
            if (char* p = out.Reserve(3 * MostEntryBytes(contact))) {
                out.Commit(PutEntry<Utf8Entry>(p, contact));
                continue;
            }
        } else if (char* p = out.Reserve(MostEntryBytes(contact))) {
            out.Commit(PutEntry<Cp1250Entry>(p, contact));
            continue;
        }
        // An entry longer than a block, piece by piece.
        out.Append(s_svNumberOpen);
        out.AppendNumber(contact.nNumber);
        out.Append(s_svNumberClose);
        out.Append(contact.svFirstName);
        out.Append(' ');
        out.Append(contact.svSurname);
        out.Append(s_svNameEnd);
        out.Append(s_pszSpecialAbility);
        out.Append(s_svValueOpen);
        out.AppendNumber(contact.nSpecialAbility);
        out.Append(s_svValueClose);
        out.Append(s_pszReliability);
        out.Append(s_svValueOpen);
        out.AppendNumber(contact.nReliability);
        out.Append(s_svValueClose);
        out.Append(s_pszSex);
        out.Append(s_svValueOpen);
        out.Append(contact.cSex);
        out.Append(s_svSexClose);
        out.Append(contact.svText);
        out.Append(s_svEntryEnd);
    }
    if (list.IsShort()) {
        out.Append(s_pszShortage);
        if (list.nAvailable >= 0)
            out.Append(AvailableNote(list.nAvailable));
    }
}

std::string CReportWriter::AvailableNote(int nAvailable)
{
    return " (dost\xEApne opisy: " + std::to_string(nAvailable) + ")";
}

std::size_t CReportWriter::ReportSize(const ContactList& list)
{
    std::size_t nBytes = list.contacts.size() * s_nFixedBytes;
    for (const GeneratedContact& contact : list.contacts) {
        nBytes += DecimalDigits(contact.nNumber) + DecimalDigits(contact.nSpecialAbility)
            + DecimalDigits(contact.nReliability) + contact.svFirstName.size() + contact.svSurname.size()
            + contact.svText.size();
    }
    if (list.IsShort())
        nBytes += std::strlen(s_pszShortage) + (list.nAvailable >= 0 ? AvailableNote(list.nAvailable).size() : 0);
    return nBytes;
}

void CReportWriter::AppendReport(const ContactList& list, std::string& strOut)
{
    // Measured first, so that the text is formatted straight into memory of
    // its final size and never moved, as a growing string would move it.
    strOut.reserve(strOut.size() + ReportSize(list));
    CReportStream out(
        [&strOut](std::string_view block) {
            strOut += block;
            return true;
        },
        CReportStream::Encoding::Cp1250);
    Write(list, out);
    out.Finish();
}
