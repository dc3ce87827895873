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

#include <cstdio>
#include <cstring>

namespace {

constexpr int Piece_size = 200;     // as the parser reads: 199 characters and the 0

const char *const Header_keys[] = {"City:", "State:", "Country:", "TZName:", "WMO:",
                                   "NEXRAD:", "RADREGION:"};
const char *const Contained_keys[] = {"RESULTS=list", "city not found", "/Region/",
                                      "The page cannot be displayed", "Internal Server Error"};

bool Starts_with(const char *line, const char *key)
{
    return std::strncmp(line, key, std::strlen(key)) == 0;
}

// The key at the line start and one word after it, as the header's scan reads it.
bool Header_line(const char *line)
{
    for (const char *key : Header_keys) {
        if (!Starts_with(line, key))
            continue;
        char word[Piece_size];
        if (std::sscanf(line + std::strlen(key), "%199s", word) == 1)
            return true;
    }
    return false;
}

bool Station_line(const char *line)
{
    while (*line == ' ' || *line == '\t')
        line++;
    return Starts_with(line, "Station:") || Starts_with(line, "StationID:");
}

bool Recognised_line(const char *line)
{
    if (Header_line(line) || Starts_with(line, "METAR:") || Station_line(line))
        return true;
    for (const char *key : Contained_keys)
        if (std::strstr(line, key))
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
