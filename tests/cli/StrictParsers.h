#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small strict readers for what merovil-cli exports: anything outside the
// grammar makes them fail, so a test that parses an export also proves it
// well-formed.
namespace Strict
{
struct JsonValue
{
    enum class Kind
    {
        Null,
        Bool,
        Number,
        String,
        Array,
        Object
    } kind
        = Kind::Null;
    bool bValue = false;
    double dValue = 0.0;
    std::string strValue;
    std::vector<JsonValue> items;
    std::vector<std::string> keys; // an object's keys, in the order written
    std::vector<JsonValue> values; // and their values
};

class CJsonReader final
{
public:
    // The whole text must be one value, with white space around it only.
    static std::optional<JsonValue> Parse(std::string_view text)
    {
        CJsonReader reader(text);
        JsonValue value;
        if (!reader.Value(value, 0))
            return std::nullopt;
        reader.SkipSpace();
        if (reader.m_nAt != text.size())
            return std::nullopt;
        return value;
    }

private:
    explicit CJsonReader(std::string_view text)
        : m_text(text)
    { }

    void SkipSpace()
    {
        while (m_nAt < m_text.size()
            && (m_text[m_nAt] == ' ' || m_text[m_nAt] == '\t' || m_text[m_nAt] == '\n' || m_text[m_nAt] == '\r'))
            ++m_nAt;
    }
    bool Eat(char c)
    {
        SkipSpace();
        if (m_nAt < m_text.size() && m_text[m_nAt] == c) {
            ++m_nAt;
            return true;
        }
        return false;
    }
    bool Literal(std::string_view word)
    {
        if (m_text.substr(m_nAt, word.size()) != word)
            return false;
        m_nAt += word.size();
        return true;
    }
    static void AppendUtf8(std::string& out, std::uint32_t c)
    {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    bool Hex4(std::uint32_t& c)
    {
        if (m_nAt + 4 > m_text.size())
            return false;
        c = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = m_text[m_nAt++];
            c <<= 4;
            if (h >= '0' && h <= '9')
                c |= static_cast<std::uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                c |= static_cast<std::uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                c |= static_cast<std::uint32_t>(h - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    bool String(std::string& out)
    {
        if (!Eat('"'))
            return false;
        while (m_nAt < m_text.size()) {
            const char c = m_text[m_nAt++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return false; // raw control characters are not allowed
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_nAt >= m_text.size())
                return false;
            const char e = m_text[m_nAt++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::uint32_t nCode = 0;
                if (!Hex4(nCode))
                    return false;
                if (nCode >= 0xD800 && nCode < 0xDC00) {
                    std::uint32_t nLow = 0;
                    if (!Literal("\\u") || !Hex4(nLow) || nLow < 0xDC00 || nLow > 0xDFFF)
                        return false;
                    nCode = 0x10000 + ((nCode - 0xD800) << 10) + (nLow - 0xDC00);
                } else if (nCode >= 0xDC00 && nCode <= 0xDFFF) {
                    return false;
                }
                AppendUtf8(out, nCode);
                break;
            }
            default: return false;
            }
        }
        return false;
    }
    bool Number(double& d)
    {
        const std::size_t nStart = m_nAt;
        if (m_nAt < m_text.size() && m_text[m_nAt] == '-')
            ++m_nAt;
        const auto digits = [&] {
            const std::size_t n = m_nAt;
            while (m_nAt < m_text.size() && m_text[m_nAt] >= '0' && m_text[m_nAt] <= '9')
                ++m_nAt;
            return m_nAt - n;
        };
        if (m_nAt < m_text.size() && m_text[m_nAt] == '0')
            ++m_nAt; // no leading zeros
        else if (digits() == 0)
            return false;
        if (m_nAt < m_text.size() && m_text[m_nAt] == '.') {
            ++m_nAt;
            if (digits() == 0)
                return false;
        }
        if (m_nAt < m_text.size() && (m_text[m_nAt] == 'e' || m_text[m_nAt] == 'E')) {
            ++m_nAt;
            if (m_nAt < m_text.size() && (m_text[m_nAt] == '+' || m_text[m_nAt] == '-'))
                ++m_nAt;
            if (digits() == 0)
                return false;
        }
        d = std::stod(std::string(m_text.substr(nStart, m_nAt - nStart)));
        return true;
    }
    bool Value(JsonValue& value, int nDepth)
    {
        if (nDepth > 64)
            return false;
        SkipSpace();
        if (m_nAt >= m_text.size())
            return false;
        const char c = m_text[m_nAt];
        if (c == '"') {
            value.kind = JsonValue::Kind::String;
            return String(value.strValue);
        }
        if (c == '[') {
            ++m_nAt;
            value.kind = JsonValue::Kind::Array;
            if (Eat(']'))
                return true;
            do {
                value.items.emplace_back();
                if (!Value(value.items.back(), nDepth + 1))
                    return false;
            } while (Eat(','));
            return Eat(']');
        }
        if (c == '{') {
            ++m_nAt;
            value.kind = JsonValue::Kind::Object;
            if (Eat('}'))
                return true;
            do {
                std::string strKey;
                SkipSpace();
                if (!String(strKey) || !Eat(':'))
                    return false;
                for (const std::string& strSeen : value.keys)
                    if (strSeen == strKey)
                        return false; // duplicate key
                value.keys.push_back(strKey);
                value.values.emplace_back();
                if (!Value(value.values.back(), nDepth + 1))
                    return false;
            } while (Eat(','));
            return Eat('}');
        }
        if (Literal("true") || Literal("false")) {
            value.kind = JsonValue::Kind::Bool;
            value.bValue = m_text[m_nAt - 2] == 'u';
            return true;
        }
        if (Literal("null"))
            return true;
        value.kind = JsonValue::Kind::Number;
        return Number(value.dValue);
    }

    std::string_view m_text;
    std::size_t m_nAt = 0;
};

// RFC 4180: records end with CR LF (the last one too, here), fields are
// separated by commas, a field with a comma, quote, CR or LF is quoted and its
// quotes are doubled. A quote anywhere else is an error.
inline std::optional<std::vector<std::vector<std::string>>> ParseCsv(std::string_view text)
{
    std::vector<std::vector<std::string>> records;
    std::size_t i = 0;
    while (i < text.size()) {
        std::vector<std::string> record;
        for (;;) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= text.size())
                        return std::nullopt;
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += text[i++];
                }
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"')
                        return std::nullopt;
                    field += text[i++];
                }
            }
            record.push_back(field);
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            if (text.substr(i, 2) != "\r\n")
                return std::nullopt;
            i += 2;
            break;
        }
        records.push_back(std::move(record));
    }
    return records;
}
} // namespace Strict
