#pragma once

#include "generation/ContactGenerator.h"

#include <cstdint>
#include <string>
#include <vector>

// One finding of the data checker, for the page: texts in UTF-8.
struct WebFinding
{
    std::string strFile; // the data file's name
    int nLine = 0; // 1-based; 0 for the file as a whole
    std::string strMessage;
};

// A value read from text: bOk false when the text holds none.
struct WebNumber
{
    bool bOk = false;
    double dValue = 0.0;
};

// How a data file is read: its encoding (0 Windows-1250, 1 UTF-8, 2 UTF-8
// with a byte order mark) and how many characters Windows-1250 lacks ("?").
struct WebFileInfo
{
    int nEncoding = 0;
    int nReplaced = 0;
};

struct WebCurve
{
    bool bOk = false;
    CurveValues values;
};

// What the browser page asks of the core: one contact base, the report of the
// last generation and its exports, the statistics, the curves and the checker.
// Every text goes out as UTF-8; data files come in as Windows-1250 bytes.
class CWebSession final
{
public:
    // The base built into the page (the shipped Dane/).
    bool LoadShipped();
    // The three files' bytes; false with GetLoadFailure() saying why.
    bool LoadFiles(
        const std::string& strDescriptions, const std::string& strFirstNames, const std::string& strSurnames);
    // "Opis.frd: reason" after a failed load.
    std::string GetLoadFailure() const;

    // The statistics text, one line per total, LF line ends.
    std::string GetStatsText() const;
    // Descriptions per special-ability level, levels 1 to 10.
    std::vector<int> GetLevelCounts() const;
    int GetDescriptionCount() const;

    // A report as merovil-cli generate --seed nSeed makes it from the same
    // base and options. False when no base is loaded.
    bool Generate(
        int nCount, std::uint32_t nSeed, bool bUseChances, const CurveValues& special, const CurveValues& reliability);
    // The last report (CR LF line ends) and its exports.
    std::string GetReport() const;
    std::string GetMarkdown() const;
    std::string GetJson() const;
    std::string GetCsv() const;
    int GetContactCount() const { return static_cast<int>(m_Contacts.contacts.size()); }
    bool IsShort() const { return m_Contacts.IsShort(); }

    // The checker's findings for the three files' bytes, by file, then line.
    static std::vector<WebFinding> Check(
        const std::string& strDescriptions, const std::string& strFirstNames, const std::string& strSurnames);
    static WebFileInfo DescribeFile(const std::string& strBytes);

    // The curve chart's numbers: samples per level (1000 in all, levels 1 to
    // 10), a count as the histogram labels it, and the curve's value and level
    // at nPoints evenly spaced x from 0 to 1.
    static std::vector<int> GetDistribution(const CurveValues& curve);
    static std::string FormatShare(int nSamples);
    static std::vector<double> GetCurveValues(const CurveValues& curve, int nPoints);
    static std::vector<int> GetCurveLevels(const CurveValues& curve, int nPoints);
    // A label of the curve chart's x axis ("0.25", "1.").
    static std::string FormatAxis(double dValue);

    // The window's fields: a number at the start of the text, as the window
    // reads it, and a value written back into a field.
    static WebNumber ReadFieldDouble(const std::string& strText);
    static WebNumber ReadFieldInt(const std::string& strText);
    static std::string FormatFieldDouble(double dValue);

    // The command line's values, for the page's address: --count, --seed
    // and a curve, each read as merovil-cli reads it.
    static WebNumber ReadCount(const std::string& strText);
    static WebNumber ReadSeed(const std::string& strText);
    static WebCurve ReadCurve(const std::string& strText);

private:
    CContactGenerator m_Generator { 1 };
    ContactList m_Contacts;
};
