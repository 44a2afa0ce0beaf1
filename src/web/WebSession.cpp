/*
 * Connects the generator and checker to the page. Load calls fill m_Generator, Generate fills
 * m_Contacts, and the report and export getters read the last result. Texts held in Windows-1250
 * are turned into UTF-8 on the way out. The static helpers read and format field and command-line
 * values without needing a session.
 */
#include "web/WebSession.h"

#include "base/DataChecker.h"
#include "base/DataFile.h"
#include "cli/CliArguments.h"
#include "generation/ReportExport.h"
#include "generation/ReportWriter.h"
#include "generation/SharePercent.h"
#include "platform/CodePage.h"
#include "platform/NumberText.h"
#include "platform/Scan.h"
#include "web/ShippedBase.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace
{
// The longest text the window's fields read a number from.
constexpr std::size_t kDoubleChars = 399;
// Field texts are cut to these lengths before scanning.
constexpr std::size_t kIntChars = 63;

// A field's text as the window's scan sees it: UTF-8 from the page, of which
// only the ASCII start can be a number.
std::string_view FieldText(const std::string& strText, std::size_t nMaxChars)
{
    // substr clamps the length, so shorter texts pass whole.
    return std::string_view(strText).substr(0, nMaxChars);
}

// How many characters of a UTF-8 file the loader reads as "?".
std::size_t CountReplaced(const std::string& strBytes, CDataFile::Encoding encoding)
{
    // A Windows-1250 file is reported with nothing replaced.
    if (encoding == CDataFile::Encoding::Cp1250)
        return 0;
    std::string_view bytes = strBytes;
    if (encoding == CDataFile::Encoding::Utf8WithBom)
        bytes.remove_prefix(CDataFile::s_svByteOrderMark.size());
    // A scratch buffer as long as the input takes the conversion; only the count is kept.
    std::string strOut(bytes);
    std::size_t nReplaced = 0;
    CodePage::WriteUtf8AsCp1250(bytes, strOut.data(), &nReplaced);
    return nReplaced;
}

std::string Utf8Lines(std::string strText)
{
    // Deletes the CR of each CR LF, and the next search starts at the LF now at i. E.g. "a\r\nb"
    // becomes "a\nb".
    for (std::size_t i = strText.find("\r\n"); i != std::string::npos; i = strText.find("\r\n", i))
        strText.erase(i, 1);
    return CodePage::Cp1250ToUtf8(strText);
}
} // namespace

// The report shown stays exportable after a load: its list holds its own texts.
bool CWebSession::LoadShipped()
{
    return m_Generator.LoadFromMemory(
        { ShippedBase::Descriptions(), ShippedBase::FirstNames(), ShippedBase::Surnames() });
}

bool CWebSession::LoadFiles(
    const std::string& strDescriptions, const std::string& strFirstNames, const std::string& strSurnames)
{
    return m_Generator.LoadFromMemory({ strDescriptions, strFirstNames, strSurnames });
}

std::string CWebSession::GetLoadFailure() const
{
    const LoadFailure& failure = m_Generator.GetLoadFailure();
    return failure.strPath + ": " + failure.strReason;
}

std::string CWebSession::GetStatsText() const
{
    ContactBaseStats stats;
    if (!m_Generator.GetStats(stats))
        return std::string();
    return Utf8Lines(FormatStatsText(stats));
}

std::vector<int> CWebSession::GetLevelCounts() const
{
    ContactBaseStats stats;
    m_Generator.GetStats(stats);
    // Copies elements 1 to 10 and leaves index 0 out.
    return std::vector<int>(stats.nLevelCount + 1, stats.nLevelCount + 11);
}

int CWebSession::GetDescriptionCount() const
{
    // Returns 0 when nothing is loaded, so the base is asked only after a load.
    return m_Generator.IsLoaded() ? m_Generator.GetBase().GetDescriptionCount() : 0;
}

bool CWebSession::Generate(
    int nCount, std::uint32_t nSeed, bool bUseChances, const CurveValues& special, const CurveValues& reliability)
{
    // Each report starts from its own seed, as one run of merovil-cli does.
    m_Generator.Reseed(nSeed);
    // Reseeds before setting the parameters; the result goes into m_Contacts, which the report and
    // export getters read.
    m_Generator.SetParams(bUseChances, special, reliability);
    return m_Generator.Generate(nCount, m_Contacts);
}

std::string CWebSession::GetReport() const
{
    std::string strReport;
    CReportWriter::AppendReport(m_Contacts, strReport);
    return CodePage::Cp1250ToUtf8(strReport);
}

std::string CWebSession::GetMarkdown() const
{
    return CReportExport::Markdown(m_Contacts);
}

std::string CWebSession::GetJson() const
{
    return CReportExport::Json(m_Contacts);
}

std::string CWebSession::GetCsv() const
{
    return CReportExport::Csv(m_Contacts);
}

std::vector<WebFinding> CWebSession::Check(
    const std::string& strDescriptions, const std::string& strFirstNames, const std::string& strSurnames)
{
    // The order of merovil-cli check: Nazw, Imiona, Opis.
    std::vector<DataFinding> findings;
    CDataChecker::CheckSurnames(DataFileName(DataFileId::Surnames), strSurnames, findings);
    CDataChecker::CheckFirstNames(DataFileName(DataFileId::FirstNames), strFirstNames, findings);
    CDataChecker::CheckDescriptions(DataFileName(DataFileId::Descriptions), strDescriptions, findings);
    std::vector<WebFinding> result;
    result.reserve(findings.size());
    for (const DataFinding& finding : findings)
        result.push_back({ finding.strPath, finding.nLine, CodePage::Cp1250ToUtf8(finding.strMessage) });
    return result;
}

WebFileInfo CWebSession::DescribeFile(const std::string& strBytes)
{
    const CDataFile::Encoding encoding = CDataFile::DetectEncoding(strBytes);
    WebFileInfo info;
    switch (encoding) {
    case CDataFile::Encoding::Cp1250: info.nEncoding = 0; break;
    case CDataFile::Encoding::Utf8: info.nEncoding = 1; break;
    case CDataFile::Encoding::Utf8WithBom: info.nEncoding = 2; break;
    }
    // Capped at INT_MAX before the cast to int.
    info.nReplaced = static_cast<int>(std::min<std::size_t>(CountReplaced(strBytes, encoding), INT_MAX));
    return info;
}

std::vector<int> CWebSession::GetDistribution(const CurveValues& curve)
{
    LevelCurve levelCurve;
    levelCurve.Set(curve);
    int nCounts[11] = {};
    levelCurve.GetDistribution(nCounts);
    // Drops index 0 and returns the counts for levels 1 to 10.
    return std::vector<int>(nCounts + 1, nCounts + 11);
}

std::string CWebSession::FormatShare(int nSamples)
{
    return FormatSharePercent(nSamples);
}

std::vector<double> CWebSession::GetCurveValues(const CurveValues& curve, int nPoints)
{
    LevelCurve levelCurve;
    levelCurve.Set(curve);
    std::vector<double> values;
    for (int i = 0; i < nPoints; ++i)
        values.push_back(levelCurve.GetValue(nPoints > 1 ? static_cast<double>(i) / (nPoints - 1) : 0.0));
    return values;
}

std::vector<int> CWebSession::GetCurveLevels(const CurveValues& curve, int nPoints)
{
    LevelCurve levelCurve;
    levelCurve.Set(curve);
    std::vector<int> levels;
    for (int i = 0; i < nPoints; ++i)
        levels.push_back(levelCurve.GetLevel(nPoints > 1 ? static_cast<double>(i) / (nPoints - 1) : 0.0));
    return levels;
}

std::string CWebSession::FormatAxis(double dValue)
{
    return NumberText::FixedSignificant(dValue, 2, true);
}

WebNumber CWebSession::ReadFieldDouble(const std::string& strText)
{
    WebNumber number;
    // Scan::Double returns the number of characters it read, and any nonzero count means a number
    // was found at the start.
    number.bOk = Scan::Double(FieldText(strText, kDoubleChars), number.dValue) > 0;
    return number;
}

WebNumber CWebSession::ReadFieldInt(const std::string& strText)
{
    int nValue = 0;
    WebNumber number;
    number.bOk = Scan::Int(FieldText(strText, kIntChars), nValue) > 0;
    number.dValue = nValue;
    return number;
}

std::string CWebSession::FormatFieldDouble(double dValue)
{
    // The window writes 15 significant digits, as printf's %.15g does; the
    // C library here knows no locale but "C".
    char szBuffer[64];
    const int nWritten = std::snprintf(szBuffer, sizeof szBuffer, "%.15g", dValue);
    // snprintf returns the length it wanted or a negative error; clamping to 0..63 keeps the copy
    // inside the 64-byte buffer. E.g. 0.1 gives "0.1".
    return std::string(szBuffer, static_cast<std::size_t>(std::clamp(nWritten, 0, 63)));
}

WebNumber CWebSession::ReadCount(const std::string& strText)
{
    int nValue = 0;
    WebNumber number;
    // Only the Read result counts; every other ParseInt result means no number.
    number.bOk = CliArguments::ParseInt(strText, nValue) == CliArguments::IntResult::Read;
    number.dValue = nValue;
    return number;
}

WebNumber CWebSession::ReadSeed(const std::string& strText)
{
    const auto nSeed = CliArguments::ParseSeed(strText);
    WebNumber number;
    number.bOk = nSeed.has_value();
    // Every 32-bit seed is held exactly by the double.
    number.dValue = nSeed.value_or(0);
    return number;
}

WebCurve CWebSession::ReadCurve(const std::string& strText)
{
    WebCurve result;
    // bOk is set only for CurveResult::Read.
    result.bOk = CliArguments::ParseCurve(strText, result.values) == CliArguments::CurveResult::Read;
    return result;
}
