#include "generation/ReportWriter.h"

#include "base/ContactBase.h"
#include "generation/ReportStream.h"

void CReportWriter::Write(
    const CContactBase& base, const std::vector<GeneratedContact>& contacts, int nCount, CReportStream& out)
{
    int nNumber = 0;
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        if (!out.IsGood())
            return;
        const GeneratedContact& contact = contacts[i];
        if (i + 16 < contacts.size())
            __builtin_prefetch(contacts[i + 16].pszText);
        // Windows-1250: ę 0xEA, ś 0x9C, ć 0xE6, ł 0xB3.
        out.Append("----------===[ ");
        out.AppendNumber(++nNumber);
        out.Append(" ]===----------\r\nImi\xEA i nazwisko: ");
        out.Append(base.GetFirstName(contact.cSex, contact.nFirstNameIndex));
        out.Append(' ');
        out.Append(base.GetSurname(contact.nSurnameIndex));
        out.Append("\r\n");
        out.Append(s_pszSpecialAbility);
        out.Append(" [");
        out.AppendNumber(contact.nSpecialAbility);
        out.Append("]  ");
        out.Append(s_pszReliability);
        out.Append(" [");
        out.AppendNumber(contact.nReliability);
        out.Append("]  ");
        out.Append(s_pszSex);
        out.Append(" [");
        out.Append(contact.cSex);
        out.Append("]\r\n");
        out.Append(contact.pszText != nullptr ? contact.pszText : "");
        out.Append("\r\n\r\n");
    }
    if (static_cast<long long>(contacts.size()) < nCount)
        out.Append(s_pszShortage);
}

void CReportWriter::AppendReport(
    const CContactBase& base, const std::vector<GeneratedContact>& contacts, int nCount, std::string& strOut)
{
    // Written in blocks first and then joined in memory of the final size:
    // the text is formatted once and never moved, as a growing string moves it.
    std::vector<std::string> blocks;
    CReportStream out(
        [&blocks](std::string_view block) {
            blocks.emplace_back(block);
            return true;
        },
        CReportStream::Encoding::Cp1250);
    Write(base, contacts, nCount, out);
    out.Finish();
    std::size_t nSize = strOut.size();
    for (const std::string& block : blocks)
        nSize += block.size();
    strOut.reserve(nSize);
    for (const std::string& block : blocks)
        strOut += block;
}
