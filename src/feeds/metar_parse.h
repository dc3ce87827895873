// Inside the main-feed parser: the parse state, the rule table and the rule handlers.
// Only the parser's own files include this; the rest of the program uses feeds.h.
#pragma once

#include <cstddef>
#include <ctime>

#include "feeds/feeds.h"

constexpr int Feed_line_size = 200;     // a line is read in pieces of at most 199 characters

// State of one parse; all 0 at its start.
struct Metar_parse {
    int header_done;    // "RADREGION:" taken: lines are body lines from here on
    int metar_seen;     // a line beginning with "METAR:" was seen; the parse's result
    int in_forecast;    // inside the "FORECAST:" section
    int icon_taken;     // the current condition is taken
    int almanac_seen;   // an "AverageHigh:" line was taken
    int day_count;      // forecast days taken, at most Forecast_days
    int reuse_row;      // the next station line takes the current row again
    int block_dropped;  // the current station block found the table full: its lines are ignored
    int day_dropped;    // the current forecast day is beyond Forecast_days: its lines are ignored
    int header_seen;    // a location header line was taken: the file describes a location
    int nexrad_seen;    // the header named a radar station
    StationData *row;   // the record block lines fill; nullptr: the station table's current row
};

// How a parse ends early; the file is closed before any of these acts.
enum class Parse_end {
    none,               // go on with the next line
    city_error,         // "city not found" while looking a location up
    region_error,       // "/Region/" while looking a location up
    server_error,       // an error page of the web server
    candidate_list,     // "RESULTS=list": the user picks a city
    lookup_resolved,    // the header of a looked-up location ended at "RADREGION:"
};

// What a matching rule hands its handler.
struct Rule_match {
    const char *line;               // the line as read (without its line end)
    const char *rest;               // the line without as many characters as the key has
    const char *word;               // scan "%s": the word (never empty)
    double number;                  // scan "%f"
    int integer;                    // scan "%i"
};

using Rule_handler = Parse_end (*)(Metar_parse &state, const Rule_match &match);

enum Match_kind {
    Scan_word,          // key at the line start, then one word
    Scan_float,         // key at the line start, then a decimal number
    Scan_int,           // key at the line start, then an integer (decimal, 0 octal, 0x hex)
    Prefix,             // key at the line start
    Contains,           // key anywhere in the line
};

// Conditions on the parse state under which a rule is tested (all must hold).
enum Rule_when : unsigned {
    Always = 0,
    When_finding = 1u << 0,         // Find_location_flag set
    When_header = 1u << 1,          // header_done clear
    When_body = 1u << 2,            // header_done set
    When_metar_seen = 1u << 3,      // metar_seen set
    When_icon_free = 1u << 4,       // icon_taken clear
    When_in_forecast = 1u << 5,     // in_forecast set
};

struct Metar_rule {
    const char *key;
    Match_kind kind;
    unsigned when;
    Rule_handler handler;
};

extern const Metar_rule Metar_rules[];
extern const int Metar_rule_count;

// Tests the rules in order on one line of `length` characters (strlen when not given); the
// first that matches handles it.
Parse_end Apply_metar_rules(Metar_parse &state, const char *line, std::size_t length);
Parse_end Apply_metar_rules(Metar_parse &state, const char *line);
// The number of the first rule that matches the line in this state, -1 when none does; match
// is filled for its handler, its word read into word (Feed_line_size characters).
int Choose_metar_rule(const Metar_parse &state, const char *line, std::size_t length, char *word,
                      Rule_match &match);
int Choose_metar_rule(const Metar_parse &state, const char *line, char *word, Rule_match &match);
// Only the rules that hold in every state (error pages, the candidate list) on one line.
Parse_end Apply_error_page_rules(const char *line, bool lookup_only);

// ---- text helpers shared by the handlers
// white space of the C locale
inline bool Is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
inline bool Is_digit(char c) { return c >= '0' && c <= '9'; }
int Hex_digit(char c);                                  // 0..15 of a hex digit, else -1
inline const char *Skip_blanks(const char *text)
{
    while (Is_blank(*text))
        text++;
    return text;
}
// The end of "[sign]digits[.digits]" at text, nullptr when that holds no digit.
inline const char *Decimal_end(const char *text)
{
    const char *p = text;
    if (*p == '+' || *p == '-')
        p++;
    int digits = 0;
    for (; Is_digit(*p); p++)
        digits++;
    if (*p == '.')
        for (p++; Is_digit(*p); p++)
            digits++;
    return digits ? p : nullptr;
}
void Copy_trimmed(char *field, std::size_t size, const char *text); // trimmed, then cut
// "Key:value" -> the line without its surrounding white space and without as many leading
// characters as the key has; a blank after the colon stays part of the value. Cut to the field.
void Trimmed_rest(const char *line, std::size_t key_length, char *field, std::size_t size);
bool Has_missing_mark(const char *text);                // contains "N/A" or "NA"
double Decimal_value(const char *first, const char *last); // a checked decimal text, any locale

// ---- local calendar time of observations (local_time.cpp)
void Forget_local_zone();                               // at the start of every parse
bool Local_time(long long instant, std::tm &local);     // as localtime
bool Local_instant(std::tm &local, long long &instant); // as mktime; normalises local

// ---- handlers: location header and error pages (metar_parser.cpp)
Parse_end Rule_city_error(Metar_parse &, const Rule_match &);
Parse_end Rule_region_error(Metar_parse &, const Rule_match &);
Parse_end Rule_server_error(Metar_parse &, const Rule_match &);
Parse_end Rule_candidate_list(Metar_parse &, const Rule_match &);
Parse_end Rule_header_city(Metar_parse &, const Rule_match &);
Parse_end Rule_header_state(Metar_parse &, const Rule_match &);
Parse_end Rule_header_country(Metar_parse &, const Rule_match &);
Parse_end Rule_header_lon(Metar_parse &, const Rule_match &);
Parse_end Rule_header_lat(Metar_parse &, const Rule_match &);
Parse_end Rule_header_tzname(Metar_parse &, const Rule_match &);
Parse_end Rule_header_wmo(Metar_parse &, const Rule_match &);
Parse_end Rule_header_nexrad(Metar_parse &, const Rule_match &);
Parse_end Rule_header_radregion(Metar_parse &, const Rule_match &);
Parse_end Rule_metar_section(Metar_parse &, const Rule_match &);
Parse_end Rule_forecast_section(Metar_parse &, const Rule_match &);

// ---- handlers: almanac, forecast and current condition (almanac_forecast.cpp)
Parse_end Rule_current_icon(Metar_parse &, const Rule_match &);
Parse_end Rule_average_high(Metar_parse &, const Rule_match &);
Parse_end Rule_average_low(Metar_parse &, const Rule_match &);
Parse_end Rule_record_high(Metar_parse &, const Rule_match &);
Parse_end Rule_record_low(Metar_parse &, const Rule_match &);
Parse_end Rule_record_low_year(Metar_parse &, const Rule_match &);
Parse_end Rule_record_high_year(Metar_parse &, const Rule_match &);
Parse_end Rule_month_precip(Metar_parse &, const Rule_match &);
Parse_end Rule_year_precip(Metar_parse &, const Rule_match &);
Parse_end Rule_day_full(Metar_parse &, const Rule_match &);
Parse_end Rule_day_high(Metar_parse &, const Rule_match &);
Parse_end Rule_day_low(Metar_parse &, const Rule_match &);
Parse_end Rule_day_icon(Metar_parse &, const Rule_match &);
void Show_almanac(const Metar_parse &state);            // end of file: the eight texts

// ---- handlers: station blocks (metar_station_block.cpp)
Parse_end Rule_airport_station(Metar_parse &, const Rule_match &);
Parse_end Rule_tz_offset(Metar_parse &, const Rule_match &);
Parse_end Rule_personal_station(Metar_parse &, const Rule_match &);
Parse_end Rule_obs_time(Metar_parse &, const Rule_match &);
Parse_end Rule_obs_date(Metar_parse &, const Rule_match &);
Parse_end Rule_place(Metar_parse &, const Rule_match &);
Parse_end Rule_neighborhood(Metar_parse &, const Rule_match &);
Parse_end Rule_url(Metar_parse &, const Rule_match &);
Parse_end Rule_url_text(Metar_parse &, const Rule_match &);
Parse_end Rule_station_lon(Metar_parse &, const Rule_match &);
Parse_end Rule_station_lat(Metar_parse &, const Rule_match &);
Parse_end Rule_temp(Metar_parse &, const Rule_match &);
Parse_end Rule_dewpoint(Metar_parse &, const Rule_match &);
Parse_end Rule_humidity(Metar_parse &, const Rule_match &);
Parse_end Rule_wind_dir(Metar_parse &, const Rule_match &);
Parse_end Rule_wind(Metar_parse &, const Rule_match &);
Parse_end Rule_gust(Metar_parse &, const Rule_match &);
Parse_end Rule_pressure_in(Metar_parse &, const Rule_match &);
Parse_end Rule_pressure(Metar_parse &, const Rule_match &);
Parse_end Rule_precip_rate(Metar_parse &, const Rule_match &);
