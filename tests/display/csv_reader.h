// A CSV reader for the tests (RFC 4180: fields separated by commas, a field in double quotes
// may hold commas, quotes doubled inside it, line ends between records).
#pragma once

#include <string>
#include <vector>

// The fields of the first record of text.
inline std::vector<std::string> Csv_fields(const std::string &text)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                fields.back() += '"', i++;
            else if (c == '"')
                quoted = false;
            else
                fields.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n' || c == '\r') {
            break;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}
