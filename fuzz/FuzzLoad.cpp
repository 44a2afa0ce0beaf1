// Loads arbitrary data files, generates from them with arbitrary options,
// exports the contacts and checks the files, asserting what must always hold.
//
// Input layout:
//   byte 0       bit 0: chances on
//   bytes 1..2   the count, a little-endian int16 taken modulo 2001 (negative stays negative)
//   bytes 3..8   the six curve values (special start, end, nonlinearity, then reliability),
//                each a signed byte / 8, except 0x7F +inf, 0x80 NaN, 0x81 -inf, 0x7E 1e308, 0x82 1e-300
//   the rest     Nazw.frd, Imiona.frd and Opis.frd, separated by the first two 0x1E bytes
#include "base/DataChecker.h"
#include "generation/ContactGenerator.h"
#include "generation/ReportExport.h"
#include "generation/ReportWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <string_view>

namespace
{
void Require(bool bCondition)
{
    if (!bCondition)
        __builtin_trap();
}

double CurveValue(std::uint8_t b)
{
    switch (b) {
    case 0x7F: return std::numeric_limits<double>::infinity();
    case 0x80: return std::numeric_limits<double>::quiet_NaN();
    case 0x81: return -std::numeric_limits<double>::infinity();
    case 0x7E: return 1e308;
    case 0x82: return 1e-300;
    default: return static_cast<std::int8_t>(b) / 8.0;
    }
}

// The number of CSV records, with quoted fields that may hold line ends; -1
// for a quote that is never closed.
long CsvRecords(std::string_view csv)
{
    long nRecords = 0;
    bool bQuoted = false;
    for (const char c : csv) {
        if (c == '"')
            bQuoted = !bQuoted;
        else if (c == '\n' && !bQuoted)
            ++nRecords;
    }
    return bQuoted ? -1 : nRecords;
}

void CheckExports(const ContactList& list)
{
    const std::vector<GeneratedContact>& contacts = list.contacts;
    // Every control character is escaped, so each object stands on a line of its own.
    const std::string json = CReportExport::Json(list);
    std::size_t nObjects = 0;
    for (std::size_t p = json.find("\n  {\"number\": "); p != std::string::npos;
         p = json.find("\n  {\"number\": ", p + 1))
        ++nObjects;
    Require(nObjects == contacts.size());
    for (const char c : json)
        Require(static_cast<unsigned char>(c) >= 0x20 || c == '\n');
    Require(CsvRecords(CReportExport::Csv(list)) == static_cast<long>(contacts.size()) + 1);
    const std::string markdown = CReportExport::Markdown(list);
    for (const char c : markdown)
        Require(static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t');
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize < 9)
        return 0;
    const bool bUseChances = (pData[0] & 1) != 0;
    const int nCount = static_cast<std::int16_t>(pData[1] | (pData[2] << 8)) % 2001;
    double dCurve[6];
    for (int i = 0; i < 6; ++i)
        dCurve[i] = CurveValue(pData[3 + i]);

    std::string_view rest(reinterpret_cast<const char*>(pData + 9), nSize - 9);
    std::string_view parts[3];
    for (int i = 0; i < 2; ++i) {
        const std::size_t nSeparator = rest.find('\x1E');
        parts[i] = rest.substr(0, nSeparator);
        rest = nSeparator == std::string_view::npos ? std::string_view() : rest.substr(nSeparator + 1);
    }
    parts[2] = rest;
    CContactGenerator generator(static_cast<std::uint32_t>(nSize));
    Require(generator.LoadFromMemory({ parts[2], parts[1], parts[0] }));
    ContactBaseStats stats;
    Require(generator.GetStats(stats));
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        Require(stats.nLevelCount[nLevel] >= 0 && stats.nLevelCount[nLevel] <= stats.nDescriptions);

    generator.SetParams(bUseChances, { dCurve[0], dCurve[1], dCurve[2] }, { dCurve[3], dCurve[4], dCurve[5] });
    ContactList list;
    Require(generator.Generate(nCount, list));
    const std::vector<GeneratedContact>& contacts = list.contacts;
    Require(contacts.size() <= static_cast<std::size_t>(nCount < 0 ? 0 : nCount));
    std::set<const char*> texts;
    for (const GeneratedContact& contact : contacts) {
        Require(contact.nSpecialAbility >= 1 && contact.nSpecialAbility <= 10);
        Require(contact.nReliability >= 1 && contact.nReliability <= 10);
        Require(contact.svText.data() != nullptr && texts.insert(contact.svText.data()).second);
        Require(contact.nDescription >= 0 && contact.nDescription < stats.nDescriptions);
        Require(contact.nNumber == static_cast<int>(&contact - contacts.data()) + 1);
    }
    CheckExports(list);

    std::string report;
    CReportWriter::AppendReport(list, report);
    Require(contacts.empty() || report.starts_with("----------===[ 1 ]===----------\r\n"));
    Require(static_cast<int>(contacts.size()) == std::max(nCount, 0) || report.ends_with(CReportWriter::s_pszShortage));

    // The checker reads what the loader reads: its empty tables and empty
    // levels are the loader's.
    std::vector<DataFinding> findings;
    CDataChecker::CheckSurnames("Nazw.frd", parts[0], findings);
    CDataChecker::CheckFirstNames("Imiona.frd", parts[1], findings);
    CDataChecker::CheckDescriptions("Opis.frd", parts[2], findings);
    int nEmptyTables = 0;
    bool bLevelFinding = false;
    for (const DataFinding& finding : findings) {
        Require(finding.nLine >= 0 && !finding.strMessage.empty());
        nEmptyTables += finding.kind == DataFindingKind::EmptyTable ? 1 : 0;
        bLevelFinding = bLevelFinding || finding.kind == DataFindingKind::LevelWithoutDescription;
    }
    bool bEmptyLevel = false;
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        bEmptyLevel = bEmptyLevel || stats.nLevelCount[nLevel] == 0;
    Require(nEmptyTables
        == (stats.nSurnames == 0) + (stats.nMaleNames == 0) + (stats.nFemaleNames == 0) + (stats.nDescriptions == 0));
    Require(bLevelFinding == (bEmptyLevel && stats.nDescriptions > 0));
    return 0;
}
