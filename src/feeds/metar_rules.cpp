// The main feed's rule table: every line is tested against these rules in this order, and the
// first that matches handles it. A location page looks like this:
//
//   City:Springfield          <- header: location lines up to RADREGION:
//   State:IL
//   Lon:-89.65
//   Lat:39.78
//   RADREGION:mw
//   METAR:                    <- body: the station section
//   Station:KSPI              <- an airport block ("StationID:" opens a personal station)
//   TempF:71.1
//   ...
//   Icon:partlycloudy         <- the current condition (first Icon: after METAR:)
//   AverageHigh:84            <- almanac
//   FORECAST:                 <- forecast, one block per DayFull:
//   DayFull:Monday
//   High:86
#include "feeds/metar_parse.h"

#include "feeds/feeds.h"

#include <bit>
#include <cstdlib>
#include <cstring>

// clang-format off
const Metar_rule Metar_rules[] = {
    // group "error pages": the service's error pages and the candidate list, in every state
    {"city not found",               Contains,   When_finding, Rule_city_error},
    {"/Region/",                     Contains,   When_finding, Rule_region_error},
    {"The page cannot be displayed", Contains,   When_finding, Rule_server_error},
    {"Internal Server Error",        Contains,   Always,       Rule_server_error},
    {"RESULTS=list",                 Contains,   Always,       Rule_candidate_list},
    // group "location header": up to RADREGION:
    {"City:",              Scan_word,  When_header, Rule_header_city},
    {"State:",             Scan_word,  When_header, Rule_header_state},
    {"Country:",           Scan_word,  When_header, Rule_header_country},
    {"Lon:",               Contains,   When_header, Rule_header_lon},
    {"Lat:",               Contains,   When_header, Rule_header_lat},
    {"TZName:",            Scan_word,  When_header, Rule_header_tzname},
    {"WMO:",               Scan_word,  When_header, Rule_header_wmo},
    {"NEXRAD:",            Scan_word,  When_header, Rule_header_nexrad},
    {"RADREGION:",         Scan_word,  When_header, Rule_header_radregion},
    // group "sections"
    {"METAR:",             Prefix,     When_body, Rule_metar_section},
    {"FORECAST:",          Prefix,     When_body, Rule_forecast_section},
    // group "current condition"
    {"Icon:",              Scan_word,  When_body | When_icon_free | When_metar_seen, Rule_current_icon},
    // group "almanac"
    {"AverageHigh:",       Scan_float, When_body, Rule_average_high},
    {"AverageLow:",        Scan_float, When_body, Rule_average_low},
    {"RecordHigh:",        Scan_float, When_body, Rule_record_high},
    {"RecordLow:",         Scan_float, When_body, Rule_record_low},
    {"RecordLowYear:",     Scan_int,   When_body, Rule_record_low_year},
    {"RecordHighYear:",    Scan_int,   When_body, Rule_record_high_year},
    {"MonthToDatePrecip:", Scan_word,  When_body, Rule_month_precip},
    {"YearToDatePrecip:",  Scan_word,  When_body, Rule_year_precip},
    // group "forecast"
    {"DayFull:",           Scan_word,  When_body, Rule_day_full},
    {"High:",              Scan_float, When_body, Rule_day_high},
    {"Low:",               Scan_float, When_body, Rule_day_low},
    {"Icon:",              Scan_word,  When_body | When_in_forecast, Rule_day_icon},
    // group "station blocks": Station: and StationID: open a row, the other lines fill it
    {"Station:",           Contains,   When_body | When_metar_seen, Rule_airport_station},
    {"TZOFFSET:",          Scan_float, When_body, Rule_tz_offset},
    {"StationID:",         Contains,   When_body, Rule_personal_station},
    {"Time:",              Contains,   When_body, Rule_obs_time},
    {"Date:",              Contains,   When_body, Rule_obs_date},
    {"City:",              Contains,   When_body, Rule_place},
    {"Neighborhood:",      Contains,   When_body, Rule_neighborhood},
    {"URL:",               Contains,   When_body, Rule_url},
    {"URLText:",           Contains,   When_body, Rule_url_text},
    {"Lon:",               Contains,   When_body, Rule_station_lon},
    {"Lat:",               Contains,   When_body, Rule_station_lat},
    {"TempF:",             Contains,   When_body, Rule_temp},
    {"DewpointF:",         Contains,   When_body, Rule_dewpoint},
    {"Humidity:",          Contains,   When_body, Rule_humidity},
    {"WindDir:",           Contains,   When_body, Rule_wind_dir},
    {"WindMPH:",           Contains,   When_body, Rule_wind},
    {"Wind:",              Contains,   When_body, Rule_wind},
    {"WindGustMPH:",       Contains,   When_body, Rule_gust},
    {"WindGust:",          Contains,   When_body, Rule_gust},
    {"PressureIn:",        Contains,   When_body, Rule_pressure_in},
    {"Pressure:",          Contains,   When_body, Rule_pressure},
    {"PrecipRate:",        Contains,   When_body, Rule_precip_rate},
};
// clang-format on
const int Metar_rule_count = static_cast<int>(sizeof Metar_rules / sizeof Metar_rules[0]);

namespace {

// Which rules a line can possibly match, found without testing them one by one: a key at
// the line start must begin with the line's first character, and a key that ends in a colon
// must end at one of the line's colons, after the character before that colon. The few keys
// of neither kind (the error pages, the candidate list) are candidates when the line holds
// every character they are made of. Rules are then
// tested in their order among the candidates only, so the first match is the same as when
// every rule is tested.
using Rule_mask = unsigned long long;

// A set of byte values, for "does the line hold every character of the key".
struct Char_set {
    unsigned long long low = 0, high = 0, upper = 0;   // bytes 0-63, 64-127, 128-255
    void add(unsigned char c)
    {
        // branches rather than an indexed array keep the set in registers
        if (c < 64)
            low |= 1ULL << c;
        else if (c < 128)
            high |= 1ULL << (c - 64);
        else
            upper |= 1ULL;      // text above ASCII: no key holds such a byte
    }
    bool holds_all_of(const Char_set &other) const
    {
        return (other.low & ~low) == 0 && (other.high & ~high) == 0 && (other.upper & ~upper) == 0;
    }
};
static_assert(sizeof Metar_rules / sizeof Metar_rules[0] <= 64, "one bit per rule");

struct Rule_index {
    std::size_t length[64];         // key length per rule
    Rule_mask by_first[256];        // line-start rules by the key's first character
    Rule_mask by_before_colon[256]; // colon-ended contains rules by the character before ':'
    Rule_mask other_keys;           // contains rules whose key does not end in ':'
    Char_set other_chars[64];       // per such rule: the characters its key is made of
};

Rule_index Build_index()
{
    Rule_index index{};
    for (int i = 0; i < Metar_rule_count; i++) {
        const Metar_rule &rule = Metar_rules[i];
        std::size_t length = std::strlen(rule.key);
        Rule_mask bit = Rule_mask{1} << i;
        index.length[i] = length;
        if (rule.kind != Contains) {
            index.by_first[static_cast<unsigned char>(rule.key[0])] |= bit;
        } else if (length >= 2 && rule.key[length - 1] == ':') {
            index.by_before_colon[static_cast<unsigned char>(rule.key[length - 2])] |= bit;
        } else {
            index.other_keys |= bit;
            for (const char *c = rule.key; *c; c++)
                index.other_chars[i].add(static_cast<unsigned char>(*c));
        }
    }
    return index;
}

const Rule_index &Index()
{
    static const Rule_index index = Build_index();
    return index;
}

// The positions of a line's first colons; a line with more is searched plainly.
struct Colons {
    static constexpr int Most = 8;
    int count = 0;              // Most + 1: more than Most
    std::size_t at[Most];
};

Rule_mask Candidates(const char *line, std::size_t length, Colons &colons)
{
    const Rule_index &index = Index();
    Rule_mask mask = index.by_first[static_cast<unsigned char>(line[0])];
    Char_set present{};
    for (std::size_t p = 0; p < length; p++) {
        unsigned char c = static_cast<unsigned char>(line[p]);
        present.add(c);
        if (c != ':')
            continue;
        if (p > 0)
            mask |= index.by_before_colon[static_cast<unsigned char>(line[p - 1])];
        if (colons.count < Colons::Most)
            colons.at[colons.count++] = p;
        else
            colons.count = Colons::Most + 1;
    }
    for (Rule_mask others = index.other_keys; others != 0; others &= others - 1) {
        int i = std::countr_zero(others);
        if (present.holds_all_of(index.other_chars[i]))
            mask |= Rule_mask{1} << i;
    }
    return mask;
}

// A colon-ended key ends at one of the line's colons; other keys are searched for.
bool Contains_key(const char *line, std::size_t length, const Colons &colons, const char *key,
                  std::size_t key_length)
{
    if (key_length > length)
        return false;
    if (key[key_length - 1] != ':' || colons.count > Colons::Most)
        return std::strstr(line, key) != nullptr;
    for (int i = 0; i < colons.count; i++) {
        std::size_t end = colons.at[i] + 1;
        if (end >= key_length && std::memcmp(line + end - key_length, key, key_length) == 0)
            return true;
    }
    return false;
}

bool Starts_with(const char *line, std::size_t length, const char *key, std::size_t key_length)
{
    return key_length <= length && std::memcmp(line, key, key_length) == 0;
}

// "%s": white space skipped, then the characters up to the next white space, at least one.
bool Scan_word_after(const char *p, char *word)
{
    p = Skip_blanks(p);
    std::size_t n = 0;
    while (p[n] != '\0' && !Is_blank(p[n]) && n < Feed_line_size - 1) {
        word[n] = p[n];
        n++;
    }
    word[n] = '\0';
    return n > 0;
}

// "%f": white space skipped, optional sign, digits with one optional point (at least one
// digit), then an optional exponent. Words such as "nan" or "inf" and hexadecimal forms are
// no number here.
bool Scan_float_after(const char *p, double *value)
{
    const char *start = Skip_blanks(p);
    p = Decimal_end(start);
    if (!p)
        return false;
    if (*p == 'e' || *p == 'E') {
        const char *q = p + 1;
        if (*q == '+' || *q == '-')
            q++;
        if (Is_digit(*q)) {
            while (Is_digit(*q))
                q++;
            p = q;
        }
    }
    *value = Decimal_value(start, p);
    return true;
}

// "%i": white space skipped, optional sign, then decimal, octal after a leading 0, or
// hexadecimal after 0x; at least one digit. Out-of-range values are held at the int limits.
bool Scan_int_after(const char *p, int *value)
{
    p = Skip_blanks(p);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && Hex_digit(p[2]) >= 0) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    long long magnitude = 0;
    int digits = 0;
    for (;; p++) {
        int d = Hex_digit(*p);
        if (d < 0 || d >= base)
            break;
        digits++;
        if (magnitude <= 2147483648LL)
            magnitude = magnitude * base + d;
    }
    if (digits == 0)
        return false;
    long long v = negative ? -magnitude : magnitude;
    if (v > 2147483647LL)
        v = 2147483647LL;
    if (v < -2147483648LL)
        v = -2147483648LL;
    *value = static_cast<int>(v);
    return true;
}

bool State_allows(const Metar_parse &state, unsigned when)
{
    if ((when & When_finding) && Find_location_flag == 0)
        return false;
    if ((when & When_header) && state.header_done != 0)
        return false;
    if ((when & When_body) && state.header_done == 0)
        return false;
    if ((when & When_metar_seen) && state.metar_seen == 0)
        return false;
    if ((when & When_icon_free) && state.icon_taken != 0)
        return false;
    if ((when & When_in_forecast) && state.in_forecast == 0)
        return false;
    return true;
}

}  // namespace

Parse_end Apply_metar_rules(Metar_parse &state, const char *line)
{
    const Rule_index &index = Index();
    std::size_t length = std::strlen(line);
    char word[Feed_line_size];
    Colons colons;
    for (Rule_mask mask = Candidates(line, length, colons); mask != 0; mask &= mask - 1) {
        int i = std::countr_zero(mask);
        const Metar_rule &rule = Metar_rules[i];
        if (!State_allows(state, rule.when))
            continue;
        std::size_t key_length = index.length[i];
        Rule_match match{line, line + key_length, word, 0.0, 0};
        bool matched = false;
        switch (rule.kind) {
        case Contains:
            matched = Contains_key(line, length, colons, rule.key, key_length);
            break;
        case Prefix:
            matched = Starts_with(line, length, rule.key, key_length);
            break;
        case Scan_word:
            matched = Starts_with(line, length, rule.key, key_length) &&
                      Scan_word_after(line + key_length, word);
            break;
        case Scan_float:
            matched = Starts_with(line, length, rule.key, key_length) &&
                      Scan_float_after(line + key_length, &match.number);
            break;
        case Scan_int:
            matched = Starts_with(line, length, rule.key, key_length) &&
                      Scan_int_after(line + key_length, &match.integer);
            break;
        }
        if (matched)
            return rule.handler(state, match);
    }
    return Parse_end::none;
}

Parse_end Apply_error_page_rules(const char *line)
{
    // The rules of every state are the ones that read error pages and the candidate list;
    // the header and body rules never look at such an answer.
    Metar_parse state{};
    for (int i = 0; i < Metar_rule_count; i++) {
        const Metar_rule &rule = Metar_rules[i];
        if ((rule.when & ~static_cast<unsigned>(When_finding)) != 0 || rule.kind != Contains)
            continue;
        if (State_allows(state, rule.when) && std::strstr(line, rule.key) != nullptr)
            return rule.handler(state, Rule_match{line, line, line, 0.0, 0});
    }
    return Parse_end::none;
}
