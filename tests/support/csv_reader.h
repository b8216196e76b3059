// A strict reader of CSV as RFC 4180 has it, for reading back the tables
// the run writes: records end with CRLF, fields are parted by commas, a
// field in quotes may hold commas, quotes (doubled) and line breaks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test {

using CsvRecord = std::vector<std::string>;

// The records of the text, or nothing when it is not such CSV: a quote in a
// field not in quotes, anything but a comma or CRLF after a closing quote, a
// quote left open, a record not ended by CRLF.
inline std::optional<std::vector<CsvRecord>> ReadCsv(std::string_view text) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::size_t at = 0;
    while (at < text.size()) {
        std::string field;
        if (text[at] == '"') {
            for (++at;; ++at) {
                if (at >= text.size()) return std::nullopt;
                if (text[at] != '"') {
                    field += text[at];
                } else if (at + 1 < text.size() && text[at + 1] == '"') {
                    field += '"';
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
        } else {
            while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
                if (text[at] == '"') return std::nullopt;
                field += text[at++];
            }
        }
        record.push_back(field);
        if (text.substr(at, 1) == ",") {
            ++at;
        } else if (text.substr(at, 2) == "\r\n") {
            at += 2;
            records.push_back(record);
            record.clear();
        } else {
            return std::nullopt;
        }
    }
    if (!record.empty()) return std::nullopt;
    return records;
}

}  // namespace test
