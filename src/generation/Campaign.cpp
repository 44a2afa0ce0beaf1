/*
 * Keeps a campaign as reports of id-and-text entries. AddReport hashes each drawn description and
 * records its text as UTF-8. Format writes a header, one "raport N" line per report and one line
 * per entry with a 16-digit hex id, and Parse reads that text back. UsedIn maps the stored ids to
 * a base's indices by hashing every description of that base again.
 */
#include "generation/Campaign.h"

#include "base/ContactBase.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

namespace
{
constexpr std::string_view kReport = "raport ";

// FNV-1a step: each byte is xored in, then multiplied by the 64-bit FNV prime; successive calls
// hash the concatenation of their inputs.
void HashBytes(std::uint64_t& nHash, std::string_view bytes)
{
    for (const char c : bytes) {
        nHash ^= static_cast<unsigned char>(c);
        nHash *= 0x100000001B3u;
    }
}

// Always 16 lowercase digits, zero-padded, which is the fixed width Parse requires; e.g. 255 gives
// fourteen zeros then "ff".
std::string Hex(std::uint64_t n)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string strHex(16, '0');
    for (int i = 15; i >= 0; --i, n >>= 4)
        strHex[static_cast<std::size_t>(i)] = kDigits[n & 0xFu];
    return strHex;
}
} // namespace

std::uint64_t CCampaign::DescriptionId(const ContactDescription& description)
{
    std::uint64_t nHash = 0xCBF29CE484222325u;
    HashBytes(nHash, std::string_view(description.pszText, static_cast<std::size_t>(description.nTextLength)));
    // A description without female text hashes its text alone.
    if (description.pszFemaleText != nullptr) {
        HashBytes(nHash, "\n");
        HashBytes(nHash,
            std::string_view(description.pszFemaleText, static_cast<std::size_t>(description.nFemaleTextLength)));
    }
    return nHash;
}

bool CCampaign::Parse(std::string_view text, int& nBadLine)
{
    m_Reports.clear();
    nBadLine = 0;
    int nLine = 0;
    while (!text.empty()) {
        const std::size_t nEnd = text.find('\n');
        std::string_view line = text.substr(0, nEnd);
        // A final line with no '\n' is still read; text then becomes empty and the loop ends after
        // it.
        text = nEnd == std::string_view::npos ? std::string_view() : text.substr(nEnd + 1);
        ++nLine;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        // Any line starting "raport " opens a new report; the number after it is not read, so
        // reports keep file order.
        if (line.starts_with(kReport)) {
            m_Reports.emplace_back();
            continue;
        }
        std::uint64_t nId = 0;
        // At most 16 characters are parsed. The id must fill all 16 as hex digits, then end the
        // line or be followed by a space. E.g. "abc def" fails because pEnd stops at 3.
        const auto [pEnd, error]
            = std::from_chars(line.data(), line.data() + std::min<std::size_t>(line.size(), 16), nId, 16);
        // An id line before any report line is also an error.
        if (m_Reports.empty() || error != std::errc() || pEnd != line.data() + 16
            || (line.size() > 16 && line[16] != ' ')) {
            m_Reports.clear();
            nBadLine = nLine;
            return false;
        }
        // Text after "id " is kept as is; "id" or "id " alone gives empty text.
        m_Reports.back().push_back({ nId, std::string(line.size() > 17 ? line.substr(17) : std::string_view()) });
    }
    return true;
}

std::string CCampaign::Format() const
{
    std::string strText = "# Merovil: the descriptions this campaign has drawn; 'merovil-cli campaign FILE' shows "
                          "them.\n# Each line: the description's id, then its text.\n";
    for (std::size_t n = 0; n < m_Reports.size(); ++n) {
        strText += std::string(kReport) + std::to_string(n + 1) + '\n';
        for (const Entry& entry : m_Reports[n])
            strText += Hex(entry.nId) + ' ' + entry.strText + '\n';
    }
    return strText;
}

void CCampaign::AddReport(const ContactList& list, const CContactBase& base)
{
    std::vector<Entry>& report = m_Reports.emplace_back();
    for (const GeneratedContact& contact : list.contacts) {
        // Out-of-range indices are skipped, so a report can hold fewer entries than the list has
        // contacts.
        if (contact.nDescription < 0 || contact.nDescription >= base.GetDescriptionCount())
            continue;
        const ContactDescription description = base.GetDescription(contact.nDescription);
        std::string strText = CodePage::Cp1250ToUtf8(
            std::string_view(description.pszText, static_cast<std::size_t>(description.nTextLength)));
        // One entry a line, whatever the text holds.
        std::replace_if(
            strText.begin(), strText.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        // The id hashes the base's original bytes, not the converted and flattened text stored
        // beside it.
        report.push_back({ DescriptionId(description), std::move(strText) });
    }
}

std::vector<int> CCampaign::UsedIn(const CContactBase& base) const
{
    std::unordered_set<std::uint64_t> used;
    for (const std::vector<Entry>& report : m_Reports)
        for (const Entry& entry : report)
            used.insert(entry.nId);
    std::vector<int> indices;
    // Every description of base is hashed on each call; descriptions with identical texts share an
    // id, so all of them are returned.
    for (int j = 0; j < base.GetDescriptionCount(); ++j)
        if (used.count(DescriptionId(base.GetDescription(j))) > 0)
            indices.push_back(j);
    return indices;
}

// Counts entries over all reports, duplicates included.
std::size_t CCampaign::GetUsedCount() const
{
    std::size_t nUsed = 0;
    for (const std::vector<Entry>& report : m_Reports)
        nUsed += report.size();
    return nUsed;
}
