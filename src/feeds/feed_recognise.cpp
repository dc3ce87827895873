// Whether a 2xx answer of the main feed, a favourite or the upgrade check is what was asked
// for. A captive portal, a proxy's notice or any other page that arrives with status 200
// would otherwise replace the last good file, and the program would show nothing until the
// next good answer, also after a restart without network. A page that merely holds a line
// a parser would read ("City: <input ...>" in a form, a link with "/Region/", a proxy's
// "Internal Server Error") is no feed: an answer is known by its structure, not by a key.
//
// Lines are read as the parsers read them, in 199-character pieces. Web pages are refused
// before these run (the transfer's refuse_html), so none of them has to look for markup.
// Each runs on the download worker's thread: it reads the file and nothing else.
#include "feeds/feeds.h"
#include "feeds/metar_parse.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int Piece_size = 200;     // as the parsers read: 199 characters and the 0

bool Starts_with(const char *line, const char *key)
{
    return std::strncmp(line, key, std::strlen(key)) == 0;
}

// The key at the line start followed by a word, as the parser's "Key:%s" scan reads it.
bool Key_and_word(const char *line, const char *key)
{
    char word[Piece_size];
    return Starts_with(line, key) && std::sscanf(line + std::strlen(key), "%199s", word) == 1;
}

// A line of the location header: one of the header rules' keys with its value. The keys are
// the rule table's own, so the check never drifts from what the parser reads.
bool Header_line(const char *line)
{
    for (int i = 0; i < Metar_rule_count; i++) {
        const Metar_rule &rule = Metar_rules[i];
        if (rule.when != When_header)
            continue;
        if (rule.kind == Scan_word ? Key_and_word(line, rule.key) : Starts_with(line, rule.key))
            return true;
    }
    return false;
}

// What a main-feed answer has shown so far, line by line.
struct Feed_shape {
    bool header_seen = false;       // a location line
    bool header_done = false;       // then the "RADREGION:" line that ends the header
    bool candidate_list = false;    // a search's list of places
};

void Read_feed_line(Feed_shape &shape, const char *line)
{
    if (Starts_with(line, "RESULTS=list"))
        shape.candidate_list = true;
    if (shape.header_done || !Header_line(line))
        return;
    if (Key_and_word(line, "RADREGION:"))
        shape.header_done = shape.header_seen;
    else
        shape.header_seen = true;
}

bool Is_feed(const Feed_shape &shape)
{
    return shape.header_done || shape.candidate_list;
}

// The value lines a favourite's station block carries (the favourite parser's keys).
const char *const Station_value_keys[] = {
    "TempF:", "DewpointF:", "Humidity:", "WindDir:", "WindMPH:", "Wind:", "WindGustMPH:",
    "PressureIn:", "PrecipRate:",
};

bool Station_value_line(const char *line)
{
    for (const char *key : Station_value_keys)
        if (Starts_with(line, key))
            return true;
    return false;
}

}  // namespace

int Feed_answer_recognised(const char *path)
{
    std::FILE *file = std::fopen(path, "r");
    if (!file)
        return 0;
    Feed_shape shape;
    char line[Piece_size];
    while (!Is_feed(shape) && std::fgets(line, sizeof line, file))
        Read_feed_line(shape, line);
    std::fclose(file);
    return Is_feed(shape) ? 1 : 0;
}

int Location_feed_recognised(const char *path)
{
    std::FILE *file = std::fopen(path, "r");
    if (!file)
        return 0;
    Feed_shape shape;
    char line[Piece_size];
    while (!shape.header_done && std::fgets(line, sizeof line, file))
        Read_feed_line(shape, line);
    std::fclose(file);
    return shape.header_done ? 1 : 0;
}

int Favourite_answer_recognised(const char *path)
{
    std::FILE *file = std::fopen(path, "r");
    if (!file)
        return 0;
    Feed_shape shape;
    bool in_block = false;      // a "Station:" or "StationID:" line with a name
    bool block = false;         // and a value line of that block after it
    char line[Piece_size];
    while (!block && !shape.header_done && std::fgets(line, sizeof line, file)) {
        Read_feed_line(shape, line);
        const char *start = line + std::strspn(line, " \t");
        if (Key_and_word(start, "Station:") || Key_and_word(start, "StationID:"))
            in_block = true;
        else if (in_block && Station_value_line(start))
            block = true;
    }
    std::fclose(file);
    return block || shape.header_done ? 1 : 0;
}

int Upgrade_answer_recognised(const char *path)
{
    char line[Piece_size] = "";
    std::FILE *file = std::fopen(path, "r");
    if (!file)
        return 0;
    bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    if (!read)
        return 0;
    // name,version,address: a second field that is a number, a third that is not empty
    const char *first_comma = std::strchr(line, ',');
    if (!first_comma || first_comma == line)
        return 0;
    const char *version = first_comma + 1;
    while (*version == ' ' || *version == '\t')
        version++;
    char *end = nullptr;
    std::strtod(version, &end);
    if (end == version)
        return 0;
    while (*end == ' ' || *end == '\t')
        end++;
    if (*end != ',')
        return 0;
    const char *address = end + 1 + std::strspn(end + 1, " \t");
    return *address != '\0' && *address != '\r' && *address != '\n' ? 1 : 0;
}
