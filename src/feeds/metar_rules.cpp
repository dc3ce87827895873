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

#include <algorithm>
#include <bit>
#include <cstdio>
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

// The rule choice in one step. Nearly every line of a feed is "Key:value" with its key at the
// start, and every rule key but the few error-page texts ends in its only colon. So the text
// up to a line's first colon (its head) names, through one look-up in a table of the keys, the
// rules the line can match there: the line-start rules whose key is the head, and the
// "contains" rules whose key is the head or ends it. A colon later in the line can end a
// "contains" key too: those come by the character before that colon. The error-page texts are
// candidates only when the line holds every punctuation character they hold. The rules are
// then tested in their order among the candidates only, so the first match is the one that
// testing every rule in turn finds.
using Rule_mask = unsigned long long;
static_assert(sizeof Metar_rules / sizeof Metar_rules[0] <= 64, "one bit per rule");

constexpr int Head_slots = 256;             // a power of two, well above the number of keys

struct Head_entry {
    const char *key;            // a colon-ended key; nullptr: a free slot
    std::size_t length;
    Rule_mask rules;            // rules that a line with this head matches at its first colon
    bool plain;                 // the key holds no character of an error-page text's punctuation
};

struct Rule_index {
    std::size_t length[64];                 // key length per rule
    Head_entry heads[Head_slots];           // by the head's hash, open addressing
    Rule_mask odd_start_rules;              // line-start rules whose key is no colon-ended head:
                                            // tested on every line (none in the table today)
    Rule_mask by_before_colon[256];         // colon-ended contains rules by the character before ':'
    Rule_mask other_keys;                   // contains rules whose key does not end in ':'
    Rule_mask plain_other_keys;             // those of them without punctuation: always tested
    unsigned long long other_needs[64];     // per such rule: the punctuation bits of its key
    int punctuation_count;                  // the punctuation characters of such keys:
    char punctuation_text[65];              // character i stands for bit i
    unsigned long long punctuation_bit[256]; // by character: its bit, 0 for the others
    std::size_t shortest_other_key;         // the length of the shortest such key
    Rule_mask allowed[64];                  // by the conditions that hold: the rules tested
};
static_assert(When_in_forecast < 64, "the conditions of a state index the allowed rules");

bool Is_word_char(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 128;
}

// The head's length, first character and character before its colon: the keys differ in
// these nearly always, and the look-up compares the whole head anyway.
unsigned Head_hash(const char *head, std::size_t length)
{
    unsigned first = static_cast<unsigned char>(head[0]);
    unsigned last = length >= 2 ? static_cast<unsigned char>(head[length - 2]) : 0;
    return (static_cast<unsigned>(length) * 7u + first * 31u + last * 131u) & (Head_slots - 1);
}

// The entry of a head, made when missing; nullptr when the table is full (never with these keys).
Head_entry *Head_slot(Rule_index &index, const char *key, std::size_t length)
{
    for (unsigned i = Head_hash(key, length), probes = 0; probes < Head_slots;
         i = (i + 1) & (Head_slots - 1), probes++) {
        Head_entry &entry = index.heads[i];
        if (!entry.key) {
            entry = Head_entry{key, length, 0, false};
            return &entry;
        }
        if (entry.length == length && std::memcmp(entry.key, key, length) == 0)
            return &entry;
    }
    return nullptr;
}

bool Ends_in_its_only_colon(const char *key, std::size_t length)
{
    return length >= 1 && key[length - 1] == ':' && std::memchr(key, ':', length - 1) == nullptr;
}

Rule_index Build_index()
{
    Rule_index index{};
    for (unsigned holds = 0; holds < 64; holds++)
        for (int i = 0; i < Metar_rule_count; i++)
            if ((Metar_rules[i].when & ~holds) == 0)
                index.allowed[holds] |= Rule_mask{1} << i;
    for (int i = 0; i < Metar_rule_count; i++) {
        const Metar_rule &rule = Metar_rules[i];
        std::size_t length = std::strlen(rule.key);
        Rule_mask bit = Rule_mask{1} << i;
        index.length[i] = length;
        bool colon_ended = Ends_in_its_only_colon(rule.key, length);
        if (rule.kind != Contains) {
            if (colon_ended)
                Head_slot(index, rule.key, length)->rules |= bit;
            else
                index.odd_start_rules |= bit;
        } else if (length >= 2 && rule.key[length - 1] == ':') {
            index.by_before_colon[static_cast<unsigned char>(rule.key[length - 2])] |= bit;
            if (colon_ended)
                Head_slot(index, rule.key, length);     // a station line's usual head
        } else {
            index.other_keys |= bit;
            for (const char *c = rule.key; *c; c++) {
                unsigned char byte = static_cast<unsigned char>(*c);
                if (Is_word_char(byte))
                    continue;
                int which = 0;
                while (which < index.punctuation_count &&
                       static_cast<unsigned char>(index.punctuation_text[which]) != byte)
                    which++;
                if (which == 64)
                    continue;       // more kinds than bits: this one is not asked for
                if (which == index.punctuation_count)
                    index.punctuation_text[index.punctuation_count++] = static_cast<char>(byte);
                index.other_needs[i] |= 1ULL << which;
            }
            if (index.other_needs[i] == 0)
                index.plain_other_keys |= bit;
        }
    }
    index.shortest_other_key = Feed_line_size;
    for (int i = 0; i < Metar_rule_count; i++)
        if ((index.other_keys >> i) & 1)
            index.shortest_other_key = std::min(index.shortest_other_key, index.length[i]);
    for (int i = 0; i < index.punctuation_count; i++)
        index.punctuation_bit[static_cast<unsigned char>(index.punctuation_text[i])] = 1ULL << i;
    // A head matches, at the first colon, every colon-ended contains key that ends it.
    for (Head_entry &entry : index.heads) {
        if (!entry.key)
            continue;
        entry.plain = true;
        for (std::size_t c = 0; c < entry.length; c++)
            if (std::strchr(index.punctuation_text, entry.key[c]))
                entry.plain = false;
        for (int i = 0; i < Metar_rule_count; i++) {
            const Metar_rule &rule = Metar_rules[i];
            std::size_t length = index.length[i];
            if (rule.kind == Contains && Ends_in_its_only_colon(rule.key, length) &&
                length <= entry.length &&
                std::memcmp(entry.key + entry.length - length, rule.key, length) == 0)
                entry.rules |= Rule_mask{1} << i;
        }
    }
    return index;
}

const Rule_index Index = Build_index();

// The positions of a line's first colons; a line with more is searched plainly.
struct Colons {
    static constexpr int Most = 8;
    int count = 0;              // Most + 1: more than Most
    std::size_t at[Most];
};

template <typename Word> Word Load(const char *text)
{
    Word word;
    std::memcpy(&word, text, sizeof word);
    return word;
}

// A key is 4 to 16 characters nearly always: two word loads that overlap in the middle
// compare it, where a library call costs more than the comparison.
bool Same_text(const char *a, const char *b, std::size_t length)
{
    using W8 = unsigned long long;
    using W4 = unsigned;
    if (length >= 8 && length <= 16)
        return Load<W8>(a) == Load<W8>(b) &&
               Load<W8>(a + length - 8) == Load<W8>(b + length - 8);
    if (length >= 4 && length < 8)
        return Load<W4>(a) == Load<W4>(b) &&
               Load<W4>(a + length - 4) == Load<W4>(b + length - 4);
    return std::memcmp(a, b, length) == 0;
}

// The entry of a head found in the table, nullptr when it is no key.
const Head_entry *Known_head(const char *head, std::size_t length)
{
    for (unsigned slot = Head_hash(head, length);; slot = (slot + 1) & (Head_slots - 1)) {
        const Head_entry &entry = Index.heads[slot];
        if (!entry.key)
            return nullptr;
        if (entry.length == length && Same_text(entry.key, head, length))
            return &entry;
    }
}

// The error-page texts that a text of this length whose punctuation characters are these can
// hold: each needs all of its own, and room.
Rule_mask Error_texts_with(unsigned long long punctuation, std::size_t length)
{
    Rule_mask mask = Index.plain_other_keys;
    if (punctuation == 0)
        return mask;
    for (Rule_mask others = Index.other_keys; others != 0; others &= others - 1) {
        int i = std::countr_zero(others);
        bool has_its_punctuation = (punctuation & Index.other_needs[i]) == Index.other_needs[i];
        if (has_its_punctuation && Index.length[i] <= length)
            mask |= Rule_mask{1} << i;
    }
    return mask;
}

// The rules a line can match; known: those among them whose key is certainly there.
Rule_mask Candidates(const char *line, std::size_t length, Colons &colons, Rule_mask &known)
{
    // The usual line: a key, then a value with no colon. Its head names every rule whose key
    // ends at a colon; an error-page text holds no colon and none of the head's characters,
    // so it can only lie in the value. A value is a few characters: one table look-up a
    // character costs less than a library search.
    const char *first = static_cast<const char *>(std::memchr(line, ':', length));
    const Head_entry *head =
        first ? Known_head(line, static_cast<std::size_t>(first - line) + 1) : nullptr;
    const char *value = first ? first + 1 : nullptr;
    std::size_t value_length = first ? length - static_cast<std::size_t>(value - line) : 0;
    if (head && head->plain && !std::memchr(value, ':', value_length)) {
        // a value shorter than every error-page text holds none
        unsigned long long punctuation = 0;
        if (value_length >= Index.shortest_other_key)
            for (const char *p = value; *p != '\0'; p++)
                punctuation |= Index.punctuation_bit[static_cast<unsigned char>(*p)];
        colons.count = 1;
        colons.at[0] = static_cast<std::size_t>(first - line);
        known = head->rules;
        Rule_mask rules = Index.odd_start_rules | Index.plain_other_keys | head->rules;
        return punctuation ? rules | Error_texts_with(punctuation, value_length) : rules;
    }
    for (const char *colon = static_cast<const char *>(std::memchr(line, ':', length)); colon;
         colon = static_cast<const char *>(
             std::memchr(colon + 1, ':', length - static_cast<std::size_t>(colon + 1 - line)))) {
        if (colons.count == Colons::Most) {
            colons.count = Colons::Most + 1;
            break;
        }
        colons.at[colons.count++] = static_cast<std::size_t>(colon - line);
    }
    Rule_mask mask = Index.odd_start_rules;
    known = 0;
    for (int i = 0; i < colons.count && i < Colons::Most; i++) {
        std::size_t p = colons.at[i];
        if (i == 0 && head) {
            known = head->rules;
            mask |= known;      // every key that ends at the first colon is among these
            continue;
        }
        if (p > 0)
            mask |= Index.by_before_colon[static_cast<unsigned char>(line[p - 1])];
    }
    if (colons.count > Colons::Most)
        for (std::size_t p = 1; p < length; p++)
            if (line[p] == ':')
                mask |= Index.by_before_colon[static_cast<unsigned char>(line[p - 1])];
    // An error-page text needs each of its punctuation characters in the line; most lines
    // hold none of them at all.
    if (Index.punctuation_count == 0 || !std::strpbrk(line, Index.punctuation_text))
        return mask | Index.plain_other_keys;
    unsigned long long punctuation = 0;
    for (int i = 0; i < Index.punctuation_count; i++)
        if (std::memchr(line, Index.punctuation_text[i], length))
            punctuation |= 1ULL << i;
    return mask | Error_texts_with(punctuation, length);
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

// The conditions that hold in this state, as Rule_when bits: a rule is tested when all of its
// own are among them.
unsigned State_conditions(const Metar_parse &state)
{
    return (state.header_done ? When_body : When_header) |
           (Find_location_flag != 0 ? When_finding : 0u) |
           (state.metar_seen != 0 ? When_metar_seen : 0u) |
           (state.icon_taken == 0 ? When_icon_free : 0u) |
           (state.in_forecast != 0 ? When_in_forecast : 0u);
}

bool State_allows(const Metar_parse &state, unsigned when)
{
    return (when & ~State_conditions(state)) == 0;
}

}  // namespace

int Choose_metar_rule(const Metar_parse &state, const char *line, char *word, Rule_match &match)
{
    return Choose_metar_rule(state, line, std::strlen(line), word, match);
}

int Choose_metar_rule(const Metar_parse &state, const char *line, std::size_t length, char *word,
                      Rule_match &match)
{
    Colons colons;
    Rule_mask known = 0;
    Rule_mask allowed = Index.allowed[State_conditions(state)];
    for (Rule_mask mask = Candidates(line, length, colons, known) & allowed; mask != 0;
         mask &= mask - 1) {
        int i = std::countr_zero(mask);
        const Metar_rule &rule = Metar_rules[i];
        std::size_t key_length = Index.length[i];
        const char *rest = line + key_length;
        bool there = (known >> i) & 1;
        if (there && (rule.kind == Contains || rule.kind == Prefix)) {
            match = Rule_match{line, rest, word, 0.0, 0};
            return i;
        }
        double number = 0.0;
        int integer = 0;
        bool matched = false;
        switch (rule.kind) {
        case Contains:
            matched = there || Contains_key(line, length, colons, rule.key, key_length);
            break;
        case Prefix:
            matched = there || Starts_with(line, length, rule.key, key_length);
            break;
        case Scan_word:
            matched = (there || Starts_with(line, length, rule.key, key_length)) &&
                      Scan_word_after(rest, word);
            break;
        case Scan_float:
            matched = (there || Starts_with(line, length, rule.key, key_length)) &&
                      Scan_float_after(rest, &number);
            break;
        case Scan_int:
            matched = (there || Starts_with(line, length, rule.key, key_length)) &&
                      Scan_int_after(rest, &integer);
            break;
        }
        if (matched) {
            match = Rule_match{line, rest, word, number, integer};
            return i;
        }
    }
    return -1;
}

Parse_end Apply_metar_rules(Metar_parse &state, const char *line, std::size_t length)
{
    char word[Feed_line_size];
    Rule_match match;
    int rule = Choose_metar_rule(state, line, length, word, match);
    if (rule < 0)
        return Parse_end::none;
    if (Metar_rules[rule].when == When_header)
        state.header_seen = 1;
    return Metar_rules[rule].handler(state, match);
}

Parse_end Apply_metar_rules(Metar_parse &state, const char *line)
{
    return Apply_metar_rules(state, line, std::strlen(line));
}

Parse_end Apply_error_page_rules(const char *line, bool lookup_only)
{
    // The rules of every state are the ones that read error pages and the candidate list;
    // the header and body rules never look at such an answer.
    Metar_parse state{};
    for (int i = 0; i < Metar_rule_count; i++) {
        const Metar_rule &rule = Metar_rules[i];
        if ((rule.when & ~static_cast<unsigned>(When_finding)) != 0 || rule.kind != Contains)
            continue;
        if (lookup_only && rule.when != When_finding)
            continue;
        if (State_allows(state, rule.when) && std::strstr(line, rule.key) != nullptr)
            return rule.handler(state, Rule_match{line, line, line, 0.0, 0});
    }
    return Parse_end::none;
}
