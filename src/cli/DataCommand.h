#pragma once

#include "base/DataLocation.h"

#include <iosfwd>
#include <optional>
#include <string>

// merovil-cli data: the contact base in use and the rule that found it. With
// --copy, copies the installed contact base and the manual into the user's
// data folder for editing; an existing copy is never overwritten. With
// --convert, rewrites the base in use in one code page.
class CDataCommand final
{
public:
    std::string m_strData; // --data; empty when not given
    bool m_bCopy = false;
    // --convert: rewrite the three files in UTF-8 (false) or Windows-1250
    // (true), each replaced atomically beside a .bak of the old one.
    std::optional<bool> m_bConvertToCp1250;
    CDataLocation::Environment m_environment = CDataLocation::Environment::OfProcess();

    int Run(std::ostream& out, std::ostream& err) const;

    // The data folder for the other commands: strData (their --data) when
    // given, else the Dane folder the search finds. Nothing found: err names
    // every place tried, and the result is empty.
    static std::optional<std::string> DataFolder(const std::string& strData, std::ostream& err,
        const CDataLocation::Environment& environment = CDataLocation::Environment::OfProcess());

private:
    int Copy(std::ostream& out, std::ostream& err) const;
    int Convert(std::ostream& out, std::ostream& err) const;
};
