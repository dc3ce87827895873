// Whether an answer of the main feed or of a favourite is a feed at all. A captive portal, a
// proxy's notice or any other page that arrives with status 200 would otherwise replace the
// last good file, and the program would show nothing until the next good answer, also after
// a restart without network.
//
// Recognised, on any line (read in the parser's 199-character pieces):
//   City:Phoenix      a location header line (City, State, Country, TZName, WMO, NEXRAD,
//                     RADREGION, each with a word after the key, at the line start)
//   METAR: ...        the station section
//   Station:KPHX      a station block ("Station:" or "StationID:" after leading blanks)
//   RESULTS=list      a candidate list of a search
//   ... city not found / /Region/ / The page cannot be displayed / Internal Server Error:
//                     the service's own error pages, which the parser reports
// Runs on the download worker's thread: it reads the file and nothing else.
#include "feeds/feeds.h"
#include "feeds/metar_parse.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int Piece_size = 200;     // as the parser reads: 199 characters and the 0

bool Starts_with(const char *line, const char *key)
{
    return std::strncmp(line, key, std::strlen(key)) == 0;
}

// Whether the line is what one of the parser's rules reads as a mark of a feed. The keys are
// the rule table's own; only the state a rule waits for is left aside, since an answer is
// judged before any parse.
bool Marks_a_feed(const Metar_rule &rule, const char *line)
{
    if (rule.kind == Contains && (rule.when & ~When_finding) == 0)
        return std::strstr(line, rule.key) != nullptr;     // error pages, candidate list
    if (rule.kind == Scan_word && rule.when == When_header) {
        char word[Piece_size];      // a location header key and a word after it
        return Starts_with(line, rule.key) &&
               std::sscanf(line + std::strlen(rule.key), "%199s", word) == 1;
    }
    if (rule.handler == Rule_metar_section)
        return Starts_with(line, rule.key);
    if (rule.handler == Rule_airport_station || rule.handler == Rule_personal_station)
        return Starts_with(line + std::strspn(line, " \t"), rule.key);
    return false;
}

bool Recognised_line(const char *line)
{
    for (int i = 0; i < Metar_rule_count; i++)
        if (Marks_a_feed(Metar_rules[i], line))
            return true;
    return false;
}

}  // namespace

int Feed_answer_recognised(const char *path)
{
    std::FILE *file = std::fopen(path, "r");
    if (!file)
        return 0;
    char line[Piece_size];
    int recognised = 0;
    while (!recognised && std::fgets(line, sizeof line, file))
        recognised = Recognised_line(line) ? 1 : 0;
    std::fclose(file);
    return recognised;
}
