#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A small strict reader for the CSV that merovil-cli exports: anything outside
// the grammar makes it fail, so a test that parses an export also proves it
// well-formed. (JSON is read by a JSON library.)
namespace Strict
{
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
