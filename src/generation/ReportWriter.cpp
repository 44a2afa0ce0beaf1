#include "generation/ReportWriter.h"

#include "base/ContactBase.h"
#include "generation/ReportStream.h"

void CReportWriter::Write(
    const CContactBase& base, const std::vector<GeneratedContact>& contacts, int nCount, CReportStream& out)
{
    int nNumber = 0;
    for (const GeneratedContact& contact : contacts) {
        if (!out.IsGood())
            return;
        // Windows-1250: ę 0xEA, ś 0x9C, ć 0xE6, ł 0xB3.
        out.Append("----------===[ ");
        out.AppendNumber(++nNumber);
        out.Append(" ]===----------\r\nImi\xEA i nazwisko: ");
        out.Append(base.GetFirstName(contact.cSex, contact.nFirstNameIndex));
        out.Append(' ');
        out.Append(base.GetSurname(contact.nSurnameIndex));
        out.Append("\r\nZdolno\x9C\xE6 Specjalna [");
        out.AppendNumber(contact.nSpecialAbility);
        out.Append("]  Wiarygodno\x9C\xE6 [");
        out.AppendNumber(contact.nReliability);
        out.Append("]  P\xB3"
                   "e\xE6 [");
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
    CReportStream out(strOut);
    Write(base, contacts, nCount, out);
    out.Finish();
}
