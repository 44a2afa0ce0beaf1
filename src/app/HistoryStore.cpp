/*
 * Stores each report the window makes as one text file and reads such files back. The file holds
 * key=value header lines, an empty line, then the report. Header builds the header from a
 * HistoryEntry with Number, Curve and Numbers, and WriteFile writes the header and the report
 * before Commit. Parse undoes this with ReadWhole, ReadCurve and ReadNumbers. Add runs NewFile,
 * WriteFile and Prune in that order; a writer on another thread can run them apart, with Replace
 * doing the write. File names start with a timestamp, so name order is age order, which List and
 * Prune both rely on.
 */
#include "app/HistoryStore.h"

#include "platform/CodePage.h"
#include "platform/OutputFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

namespace
{
// The first line of every history file; Parse rejects any text whose first line is not exactly
// this.
constexpr std::string_view kMagic = "merovil-history 1";

// The shortest text that reads back as the same double.
std::string Number(double dValue)
{
    // A double's shortest round-trip form is at most 24 characters (sign, 17 digits, point and a
    // four-character exponent, as in -2.2250738585072014e-308), so 32 always hold it.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, dValue);
    return std::string(buffer, result.ptr);
}

// Start, end and nonlinearity joined by commas, the order and count ReadCurve expects: values 1,
// 10 and 2 give 1,10,2.
std::string Curve(const CurveValues& curve)
{
    return Number(curve.dStart) + ',' + Number(curve.dEnd) + ',' + Number(curve.dNonlinearity);
}

// An empty vector gives an empty string, which ReadNumbers reads back as an empty list; {3, 7}
// gives 3,7.
std::string Numbers(const std::vector<int>& numbers)
{
    std::string strText;
    for (const int nNumber : numbers) {
        if (!strText.empty())
            strText += ',';
        strText += std::to_string(nNumber);
    }
    return strText;
}

// True only when the text is not empty and all of it is one number in T's range. 12x, an empty
// text and an overflowing value all fail, where from_chars alone would accept the prefix 12.
template <typename T> bool ReadWhole(std::string_view text, T& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Exactly three doubles: 1,10 and 1,10,2,5 are both rejected. On failure curve is left as it was.
bool ReadCurve(std::string_view text, CurveValues& curve)
{
    double values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::size_t nComma = text.find(',');
        // For the first two numbers a comma must follow; for the third none may, so the third
        // piece is the rest of the text.
        if ((nComma == std::string_view::npos) != (i == 2) || !ReadWhole(text.substr(0, nComma), values[i]))
            return false;
        // After the third number the text is emptied; before it, the view moves past the comma.
        text.remove_prefix(i == 2 ? text.size() : nComma + 1);
    }
    curve = CurveValues { values[0], values[1], values[2] };
    return true;
}

// Empty text is an empty list. A trailing comma, as in 3,7, leaves the text empty and is accepted.
// An empty piece between commas, as in 3,,7, fails, and numbers then keeps what was read before
// it.
bool ReadNumbers(std::string_view text, std::vector<int>& numbers)
{
    numbers.clear();
    while (!text.empty()) {
        const std::size_t nComma = text.find(',');
        int nNumber = 0;
        if (!ReadWhole(text.substr(0, nComma), nNumber))
            return false;
        numbers.push_back(nNumber);
        text.remove_prefix(nComma == std::string_view::npos ? text.size() : nComma + 1);
    }
    return true;
}

// The lines before the report, the empty one too.
std::string Header(const HistoryEntry& entry)
{
    // Keys go in a fixed order, though Parse takes them in any order. sex is written empty when
    // unset, levels as from-to (1-10), and match is turned from the draw's Windows-1250 into
    // UTF-8, so the whole header is UTF-8.
    std::string strText(kMagic);
    strText += '\n';
    const auto add = [&strText](std::string_view key, const std::string& strValue) {
        strText.append(key).append("=").append(strValue).append("\n");
    };
    add("time", entry.strTime);
    add("seed", std::to_string(entry.nSeed));
    add("count", std::to_string(entry.nCount));
    add("chances", entry.bUseChances ? "1" : "0");
    add("special", Curve(entry.special));
    add("reliability", Curve(entry.reliability));
    add("sex", entry.constraints.cSex == '\0' ? std::string() : std::string(1, entry.constraints.cSex));
    add("levels", std::to_string(entry.constraints.nLevelFrom) + '-' + std::to_string(entry.constraints.nLevelTo));
    add("match", CodePage::Cp1250ToUtf8(entry.constraints.strMatch));
    add("campaign", entry.strCampaign);
    add("rerolled", Numbers(entry.rerolled));
    add("renamed", Numbers(entry.renamed));
    // For the reader: the command that prints the same report.
    add("command", CHistoryStore::Command(entry).toStdString());
    // Parse takes the first empty line as the end of the header and the start of the report.
    strText += '\n';
    return strText;
}

bool WriteFile(const QString& strPath, const HistoryEntry& entry)
{
    // The header and the report apart: a copy of a large report joined to
    // its header would double the memory the write takes.
    COutputFile file;
    // The && chain stops at the first failure, so Commit runs only after both writes succeed.
    return file.Open(QFile::encodeName(strPath).toStdString()) && file.Write(Header(entry))
        && file.Write(entry.strReport) && file.Commit();
}
} // namespace

// With HOME=/home/a and no usable XDG_STATE_HOME the folder is
// /home/a/.local/state/merovil/history. An empty result makes NewFile and Add return empty, and
// Prune and List do nothing.
QString CHistoryStore::DefaultFolder()
{
    QString strState = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path is to be ignored, as for every XDG variable.
    if (strState.isEmpty() || QDir::isRelativePath(strState)) {
        const QString strHome = qEnvironmentVariable("HOME");
        if (strHome.isEmpty())
            return {};
        strState = strHome + QStringLiteral("/.local/state");
    }
    return strState + QStringLiteral("/merovil/history");
}

CHistoryStore::CHistoryStore(QString strFolder)
    : m_strFolder(std::move(strFolder))
{ }

// Returns empty both when the folder cannot be made and when the write fails. Prune runs only
// after a successful write, so the new file counts toward the bounds and, being first by name, is
// kept.
QString CHistoryStore::Add(const HistoryEntry& entry) const
{
    QString strPath = NewFile(entry);
    if (strPath.isEmpty() || !WriteFile(strPath, entry))
        return {};
    Prune();
    return strPath;
}

QString CHistoryStore::NewFile(const HistoryEntry& entry) const
{
    // mkpath makes missing parents too and succeeds when the folder already exists.
    if (m_strFolder.isEmpty() || !QDir().mkpath(m_strFolder))
        return {};
    // Names sort as the reports were made; the seed tells two of one millisecond apart.
    const QString strName = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + u'-'
        + QString::number(entry.nSeed) + QStringLiteral(".txt");
    // Nothing is created here; WriteFile creates the file at this path.
    return QDir(m_strFolder).filePath(strName);
}

// Walks the files newest first, adding up their sizes. Say the files are 200, 50 and 10 MiB: the
// totals are 200, 250 and 260 MiB, so only the 10 MiB file goes. A 300 MiB newest file stays even
// on its own.
void CHistoryStore::Prune() const
{
    if (m_strFolder.isEmpty())
        return;
    const QFileInfoList files
        = QDir(m_strFolder).entryInfoList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name | QDir::Reversed);
    qint64 nBytes = 0;
    bool bDrop = false;
    for (qsizetype i = 0; i < files.size(); ++i) {
        nBytes += files[i].size();
        // The oldest go first: once one goes, so do all older ones.
        bDrop = bDrop || (i > 0 && (i >= kKept || nBytes > kKeptBytes));
        if (bDrop)
            QFile::remove(files[i].filePath());
    }
}

// Writes whether or not the file exists, and does not prune.
bool CHistoryStore::Replace(const QString& strPath, const HistoryEntry& entry) const
{
    return WriteFile(strPath, entry);
}

// Uses the same pattern and order as Prune, so the first path is the newest file; the paths are
// full, joined to the folder.
QStringList CHistoryStore::List() const
{
    QStringList files;
    if (m_strFolder.isEmpty())
        return files;
    const QDir folder(m_strFolder);
    const QStringList names = folder.entryList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QString& strName : names)
        files.append(folder.filePath(strName));
    return files;
}

// entry is reset first: keys that are absent keep HistoryEntry's defaults, and a failed parse
// leaves the entry partly filled. Each header line must contain '=' and end with a newline; text
// with no empty line after the header fails.
bool CHistoryStore::Parse(std::string_view text, HistoryEntry& entry)
{
    entry = HistoryEntry();
    const std::size_t nFirst = text.find('\n');
    if (nFirst == std::string_view::npos || text.substr(0, nFirst) != kMagic)
        return false;
    text.remove_prefix(nFirst + 1);
    for (;;) {
        const std::size_t nEnd = text.find('\n');
        if (nEnd == std::string_view::npos)
            return false;
        const std::string_view line = text.substr(0, nEnd);
        text.remove_prefix(nEnd + 1);
        if (line.empty())
            break;
        const std::size_t nEqual = line.find('=');
        if (nEqual == std::string_view::npos)
            return false;
        const std::string_view key = line.substr(0, nEqual);
        const std::string_view value = line.substr(nEqual + 1);
        bool bRead = true;
        if (key == "time") {
            entry.strTime = value;
        } else if (key == "seed") {
            bRead = ReadWhole(value, entry.nSeed);
        } else if (key == "count") {
            bRead = ReadWhole(value, entry.nCount);
        } else if (key == "chances") {
            // Only 0 or 1 passes; any other value fails the parse at once, so the bool set just
            // below does not matter then.
            bRead = value == "0" || value == "1";
            entry.bUseChances = value == "1";
        } else if (key == "special") {
            bRead = ReadCurve(value, entry.special);
        } else if (key == "reliability") {
            bRead = ReadCurve(value, entry.reliability);
        } else if (key == "sex") {
            // Only empty, m or k pass; empty becomes the null character, which Header writes back
            // as empty.
            bRead = value.empty() || value == "m" || value == "k";
            entry.constraints.cSex = value.empty() ? '\0' : value.front();
        } else if (key == "levels") {
            // Splits at the first dash, so 1-10 gives 1 and 10. A text such as -1-5 fails, since
            // the dash found is the first character and the piece before it is empty.
            const std::size_t nDash = value.find('-');
            bRead = nDash != std::string_view::npos && ReadWhole(value.substr(0, nDash), entry.constraints.nLevelFrom)
                && ReadWhole(value.substr(nDash + 1), entry.constraints.nLevelTo);
        } else if (key == "match") {
            std::string strMatch(value);
            // The copy gives a buffer the length of the UTF-8 value; resize trims it to the count
            // of Windows-1250 bytes the conversion returns.
            strMatch.resize(CodePage::WriteUtf8AsCp1250(value, strMatch.data()));
            entry.constraints.strMatch = std::move(strMatch);
        } else if (key == "campaign") {
            entry.strCampaign = value;
        } else if (key == "rerolled") {
            bRead = ReadNumbers(value, entry.rerolled);
        } else if (key == "renamed") {
            bRead = ReadNumbers(value, entry.renamed);
        }
        // Other keys, a later version's, are passed over.
        if (!bRead)
            return false;
    }
    // The report is the rest of the text, byte for byte.
    entry.strReport = text;
    return true;
}

// A file that cannot be opened returns false and leaves entry as it was; otherwise the whole file
// is read into memory for Parse.
bool CHistoryStore::Read(const QString& strPath, HistoryEntry& entry)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return Parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), entry);
}

QString CHistoryStore::Command(const HistoryEntry& entry, const QStringList& more)
{
    QString strCommand = QStringLiteral("merovil-cli generate");
    for (const QString& strArgument : Arguments(entry) + more) {
        // An argument stays bare when it holds only characters a POSIX shell takes literally.
        // Otherwise it goes in single quotes, each quote inside written as '\'' (close, escaped
        // quote, reopen): a'b becomes 'a'\''b', and --match=a b becomes '--match=a b'.
        const bool bPlain = !strArgument.contains(QRegularExpression(QStringLiteral("[^-A-Za-z0-9=,.+_/]")));
        strCommand += u' '
            + (bPlain ? strArgument : u'\'' + QString(strArgument).replace(u'\'', QStringLiteral("'\\''")) + u'\'');
    }
    return strCommand;
}

// Both curves are always given. --no-chances appears only when chances are off, --sex and --match
// only when set, and --levels only when the range starts above 1 or ends below 10.
QStringList CHistoryStore::Arguments(const HistoryEntry& entry)
{
    // One argument each, with "=": a curve may start with a minus sign.
    QStringList arguments { QStringLiteral("--seed=%1").arg(entry.nSeed),
        QStringLiteral("--count=%1").arg(entry.nCount) };
    if (!entry.bUseChances)
        arguments.append(QStringLiteral("--no-chances"));
    arguments.append(QStringLiteral("--special=") + QString::fromStdString(Curve(entry.special)));
    arguments.append(QStringLiteral("--reliability=") + QString::fromStdString(Curve(entry.reliability)));
    const DrawConstraints& constraints = entry.constraints;
    if (constraints.cSex != '\0')
        arguments.append(QStringLiteral("--sex=") + QChar::fromLatin1(constraints.cSex));
    if (constraints.nLevelFrom > 1 || constraints.nLevelTo < 10)
        arguments.append(QStringLiteral("--levels=%1-%2").arg(constraints.nLevelFrom).arg(constraints.nLevelTo));
    if (!constraints.strMatch.empty())
        arguments.append(
            QStringLiteral("--match=") + QString::fromStdString(CodePage::Cp1250ToUtf8(constraints.strMatch)));
    return arguments;
}
