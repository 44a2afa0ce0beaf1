#include "generation/ReportWriter.h"

#include "base/ContactBase.h"

void CReportWriter::AppendReport(
    const CContactBase& base, const std::vector<GeneratedContact>& contacts, int nCount, std::string& strOut)
{
    int nNumber = 0;
    for (const GeneratedContact& contact : contacts) {
        // Windows-1250: ę 0xEA, ś 0x9C, ć 0xE6, ł 0xB3.
        strOut += "----------===[ ";
        strOut += std::to_string(++nNumber);
        strOut += " ]===----------\r\nImi\xEA i nazwisko: ";
        strOut += base.GetFirstName(contact.cSex, contact.nFirstNameIndex);
        strOut += ' ';
        strOut += base.GetSurname(contact.nSurnameIndex);
        strOut += "\r\nZdolno\x9C\xE6 Specjalna [";
        strOut += std::to_string(contact.nSpecialAbility);
        strOut += "]  Wiarygodno\x9C\xE6 [";
        strOut += std::to_string(contact.nReliability);
        strOut += "]  P\xB3"
                  "e\xE6 [";
        strOut += contact.cSex;
        strOut += "]\r\n";
        strOut += contact.pszText != nullptr ? contact.pszText : "";
        strOut += "\r\n\r\n";
    }
    if (static_cast<long long>(contacts.size()) < nCount)
        strOut += s_pszShortage;
}
