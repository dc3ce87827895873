// The main feed's rule table, one line at a time: a line and a parse state against what the
// line does (the field it sets, the state it changes, or how it ends the parse).
#include "feeds_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "feeds/metar_parse.h"

namespace {

// A parse starts in this state: with no flag set yet, lines are still read as header lines, so
// "City:" fills the global City and not a row's place.
Metar_parse Header_state() { return Metar_parse{}; }

// Puts the parse past the header and past "METAR:", so a test can send station and forecast lines
// without the lines that normally lead there. The current-condition icon is still open, so the
// first "Icon:" line sent in this state goes to Cicon.
Metar_parse Body_state()
{
    Metar_parse state{};
    state.header_done = 1;
    state.metar_seen = 1;
    return state;
}

class Metar_rules_test : public Feed_test {};

// ---- the rule choice

// The rule that testing every rule in its order finds, each by its match mode as a formatted
// scan reads it: what the parser's look-up by the line's key must agree with.
int Rule_tested_in_order(const Metar_parse &state, const char *line)
{
    // The table's order is its priority: the first rule that passes both its conditions and its
    // text match is returned, so a later rule with an overlapping key is reached only if the
    // earlier one fails.
    for (int i = 0; i < Metar_rule_count; i++) {
        const Metar_rule &rule = Metar_rules[i];
        unsigned when = rule.when;
        // The when bits add up: one unmet condition rules the rule out, and a rule without any of
        // these bits is tried in every state. Find_location_flag is a global and not a member of
        // the state, so callers must set it separately.
        if (((when & When_finding) && !Find_location_flag) ||
            ((when & When_header) && state.header_done) ||
            ((when & When_body) && !state.header_done) ||
            ((when & When_metar_seen) && !state.metar_seen) ||
            ((when & When_icon_free) && state.icon_taken) ||
            ((when & When_in_forecast) && !state.in_forecast))
            continue;
        // Scan kinds read the value straight after the key, so the same length serves for the
        // comparison and for the offset.
        std::size_t length = std::strlen(rule.key);
        bool at_start = std::strncmp(line, rule.key, length) == 0;
        // The scan below stores up to 199 characters and a terminator, so Feed_line_size must be
        // at least 200. Only the scan's success counts here; the scanned values are dropped.
        char word[Feed_line_size];
        float number;
        int integer;
        bool matched = false;
        switch (rule.kind) {
        case Contains: matched = std::strstr(line, rule.key) != nullptr; break;
        case Prefix: matched = at_start; break;
        // A %s scan skips white space first, so "City:   " followed by a line end yields no word
        // and the rule does not match. Comparing with 1 also turns down the EOF result that sscanf
        // gives for an empty rest.
        case Scan_word: matched = at_start && std::sscanf(line + length, "%199s", word) == 1; break;
        case Scan_float: matched = at_start && std::sscanf(line + length, "%f", &number) == 1; break;
        // The %i format takes the base from the prefix, so "0x1A" reads as 26; with %d it would
        // stop after the 0.
        case Scan_int: matched = at_start && std::sscanf(line + length, "%i", &integer) == 1; break;
        }
        if (matched)
            return i;
    }
    // Minus one means that no rule applies. The look-up must return the same value, since the test
    // compares the two results directly.
    return -1;
}

// Compares Choose_metar_rule with the plain search above over generated lines in every combination
// of the five conditions. A rule added to the table is covered without a change here, because the
// lines are built from the table's own keys.
TEST_F(Metar_rules_test, the_key_look_up_chooses_the_rule_that_testing_in_order_finds)
{
    // every key at the line start, after a blank, inside a word and followed by a second key,
    // with values of every kind; lines with an error-page text, many colons or none
    const char *values[] = {"", "12.5", "-3", "0x1A", "word and more", "N/A", " 7",
                            "http://a.example/b?c=d", "Internal Server Error", ":::"};
    std::vector<std::string> lines;
    for (int i = 0; i < Metar_rule_count; i++)
        for (const char *value : values) {
            // Ten values in five placements give 50 lines for each rule. The placements matter
            // because a key found inside a line may count for a Contains rule but not for the
            // kinds that need it at the line start.
            std::string key = Metar_rules[i].key;
            lines.push_back(key + value + "\n");
            lines.push_back(" " + key + value + "\n");
            lines.push_back("Xx" + key + value + "\n");
            // The second key must not draw the choice away from the first, unless testing in order
            // would choose it too.
            lines.push_back(key + value + " TempF:" + value + "\n");
            // Here the rule's key is part of another key's value, so a line holds two keys with no
            // blank between them.
            lines.push_back("Neighborhood:" + key + value + "\n");
        }
    for (const char *line : {"a:b:c:d:e:f:g:h:i:j:TempF:5\n", "no colon at all\n", "\n", ":\n",
                             "RESULTS=list\n", "x city not found x\n", "<a href=\"/Region/\">\n",
                             "The page cannot be displayed\n", "Lat:Lon:City:\n"})
        lines.push_back(line);
    int tested = 0;
    // Five yes-or-no conditions make 32 combinations, one bit each. For example 19 is binary
    // 10011: header done, METAR seen and looking up a location, with the icon still free and no
    // forecast section.
    for (int conditions = 0; conditions < 32; conditions++) {
        Metar_parse state{};
        state.header_done = conditions & 1;
        state.metar_seen = (conditions >> 1) & 1;
        state.icon_taken = (conditions >> 2) & 1;
        state.in_forecast = (conditions >> 3) & 1;
        Find_location_flag = (conditions >> 4) & 1;
        for (const std::string &line : lines) {
            char word[Feed_line_size];
            Rule_match match{};
            int chosen = Choose_metar_rule(state, line.c_str(), word, match);
            int expected = Rule_tested_in_order(state, line.c_str());
            // The message gives the conditions number, from which the state can be rebuilt by its
            // bits. The assertion stops at the first difference, as one wrong choice would
            // otherwise repeat over many lines.
            ASSERT_EQ(chosen, expected) << "line \"" << line << "\", state " << conditions;
            // Two searches that both return -1 agree as well, so the matches are counted to prove
            // that the comparison dealt with real rules.
            tested += chosen >= 0;
        }
    }
    EXPECT_GT(tested, 1000) << "most lines match some rule";
    // The last round, 31, leaves the flag set; it is a global and would otherwise outlive the
    // loop.
    Find_location_flag = 0;
}

// ---- lines that end the parse, by the state they arrive in

struct Ending_case {
    const char *what;
    int finding;                // Find_location_flag
    int header_done;
    const char *line;
    // Parse_end::none stands for a line after which the parse goes on, whether or not a rule
    // matched it.
    Parse_end expected;
};

TEST_F(Metar_rules_test, error_pages_list_and_lookup_end_the_parse_only_in_their_state)
{
    // Most texts come in pairs that differ in the looking-up flag or in the header state, so a
    // rule that lost its condition fails on one of the two. The server error and the candidate
    // list end the parse in both header states. "RADREGION:" with no word after it is no header
    // end, even while looking up.
    const Ending_case cases[] = {
        {"not found while looking up", 1, 0, "<p>Sorry, city not found.</p>\n", Parse_end::city_error},
        {"not found on a plain update", 0, 0, "<p>Sorry, city not found.</p>\n", Parse_end::none},
        {"region page while looking up", 1, 0, "<a href=\"/Region/US/IL\">\n", Parse_end::region_error},
        {"region text on a plain update", 0, 1, "<a href=\"/Region/US/IL\">\n", Parse_end::none},
        {"page cannot be displayed, looking up", 1, 0, "The page cannot be displayed\n", Parse_end::server_error},
        {"page cannot be displayed, plain update", 0, 0, "The page cannot be displayed\n", Parse_end::none},
        {"server error in the header", 0, 0, "<h1>Internal Server Error</h1>\n", Parse_end::server_error},
        {"server error in the body", 0, 1, "TempF:Internal Server Error\n", Parse_end::server_error},
        {"candidate list in the header", 0, 0, "RESULTS=list\n", Parse_end::candidate_list},
        {"candidate list after stations", 0, 1, "xx RESULTS=list\n", Parse_end::candidate_list},
        {"header end while looking up", 1, 0, "RADREGION:mw\n", Parse_end::lookup_resolved},
        {"header end on a plain update", 0, 0, "RADREGION:mw\n", Parse_end::none},
        {"header end without a word", 1, 0, "RADREGION:\n", Parse_end::none},
        {"error page markers need the exact case", 1, 0, "City Not Found\n", Parse_end::none},
    };
    for (const Ending_case &c : cases) {
        Find_location_flag = c.finding;
        // A new state for each case keeps a header end in one line from turning the next case into
        // a body case.
        Metar_parse state{};
        state.header_done = c.header_done;
        EXPECT_EQ(Apply_metar_rules(state, c.line), c.expected) << c.what;
    }
}

TEST_F(Metar_rules_test, header_end_switches_to_body_rules_and_keeps_the_region)
{
    Metar_parse state = Header_state();
    EXPECT_EQ(Apply_metar_rules(state, "RADREGION:sw extra\n"), Parse_end::none);
    EXPECT_EQ(state.header_done, 1);
    // The region is one word, so " extra" is dropped.
    EXPECT_STREQ(Radregion, "sw");
    // a header key is now a body key: City: names the current row's place
    Apply_metar_rules(state, "City:Tempe\n");
    // City stays empty because the same key now belongs to the station block. No station line has
    // come yet, so the current row is row 0.
    EXPECT_STREQ(City, "");
    EXPECT_STREQ(MesoData[0].place, "Tempe");
}

// ---- header lines

struct Line_case {
    const char *what;
    const char *line;
    // The results land in globals, so the check is a function called after the line has been
    // applied; a plain value in the table would be read too early.
    std::function<bool()> holds;
};

// Applies each line to a fresh header state and reset globals, then asks the case's own check.
// Every line used here must let the parse go on, so lines that end it belong in the Ending_case
// table.
void Check_header_lines(const Line_case *cases, std::size_t count)
{
    for (std::size_t i = 0; i < count; i++) {
        Reset_feed_globals();
        // A known text in the fields tells "left alone" from "set to empty": after "City:" with no
        // value the test expects "Before", which an emptied field would not satisfy.
        std::strcpy(City, "Before");
        std::strcpy(State, "XX");
        Metar_parse state = Header_state();
        EXPECT_EQ(Apply_metar_rules(state, cases[i].line), Parse_end::none) << cases[i].what;
        EXPECT_TRUE(cases[i].holds()) << cases[i].what << ": " << cases[i].line;
    }
}

// Built at namespace scope so that the pointer from c_str() in the case table stays valid while
// the table is used. Its 150 letters are well over the 79 that City keeps.
const std::string Long_city_line = "City:" + std::string(150, 'a') + "\n";

TEST_F(Metar_rules_test, header_lines_fill_the_location)
{
    // City takes the whole rest of the line and turns underscores into blanks, while State and
    // Country stop at the first blank: "New York" gives "New". Lon with blanks before the key
    // leaves the value at 0, as does "nan". Comparing floats with == works here because -89.65f is
    // the same nearest float that the parser should store.
    const Line_case cases[] = {
        {"city: the whole rest, blanks for underscores", "City:New_York Mills\n",
         [] { return std::strcmp(City, "New York Mills") == 0; }},
        {"city with nothing after the key", "City:\n", [] { return std::strcmp(City, "Before") == 0; }},
        {"city with only blanks after the key", "City:   \n", [] { return std::strcmp(City, "Before") == 0; }},
        {"city key not at the line start", " City:Tempe\n", [] { return std::strcmp(City, "Before") == 0; }},
        {"city longer than its field is cut", Long_city_line.c_str(),
         [] { return std::strlen(City) == 79; }},
        {"state takes one word", "State:New York\n", [] { return std::strcmp(State, "New") == 0; }},
        {"country name takes one word", "Country:United Kingdom\n", [] { return std::strcmp(Ctry, "United") == 0; }},
        {"time-zone name", "TZName:America/Chicago\n", [] { return std::strcmp(TZName, "America/Chicago") == 0; }},
        {"WMO station", "WMO:03772\n", [] { return std::strcmp(International, "03772") == 0; }},
        {"radar site", "NEXRAD:ILX\n", [] { return std::strcmp(Nexrad, "ILX") == 0; }},
        {"station section before the header ends", "METAR:\n", [] { return std::strcmp(City, "Before") == 0; }},
        {"longitude anywhere in the line", "  Lon:-89.65\n", [] { return Lon == 0.0f; }},
        {"longitude at the start", "Lon:-89.65\n", [] { return Lon == -89.65f; }},
        {"latitude", "Lat:39.78\n", [] { return Lat == 39.78f; }},
        {"longitude that is no number", "Lon:nan\n", [] { return Lon == 0.0f; }},
    };
    Check_header_lines(cases, sizeof cases / sizeof cases[0]);
}

// The header longitude is taken when the position is unlocked and either the location is not home
// or Lon is still 0. A home position of 12.5 therefore survives "Lon:-97.1", while a home position
// of 0 counts as not yet set.
TEST_F(Metar_rules_test, header_position_respects_the_lock_and_the_home_position)
{
    struct Position_case {
        const char *what;
        int lock, home;
        float lon_before;
        float lon_after;
    } cases[] = {
        {"free, away from home", 0, 0, 12.5f, -97.1f},
        {"home with a position of its own", 0, 1, 12.5f, 12.5f},
        {"home without a position yet", 0, 1, 0.0f, -97.1f},
        {"locked", 1, 0, 12.5f, 12.5f},
    };
    for (const Position_case &c : cases) {
        // The globals are not reset between these cases, so each one sets all three inputs that
        // decide the result.
        Lock_lon_lat = c.lock;
        Home_flag = c.home;
        Lon = c.lon_before;
        Metar_parse state = Header_state();
        Apply_metar_rules(state, "Lon:-97.1\n");
        EXPECT_EQ(Lon, c.lon_after) << c.what;
    }
}

// ---- sections, current condition, almanac and forecast

TEST_F(Metar_rules_test, section_lines_set_the_parse_state)
{
    // Body_state would not do here, since metar_seen has to start at 0 for the test to see which
    // line sets it.
    Metar_parse state{};
    state.header_done = 1;
    Apply_metar_rules(state, " METAR: KSPI 141754Z\n");
    EXPECT_EQ(state.metar_seen, 0) << "a leading blank is no section line";
    Apply_metar_rules(state, "FORECAST:\n");
    EXPECT_EQ(state.in_forecast, 1);
    Apply_metar_rules(state, "METAR: KSPI 141754Z 20018G31KT\n");
    EXPECT_EQ(state.metar_seen, 1);
    // The sections exclude each other: a "METAR:" line also closes a forecast section that was
    // open.
    EXPECT_EQ(state.in_forecast, 0);
}

TEST_F(Metar_rules_test, first_icon_after_metar_is_the_current_condition)
{
    // The forecast section is opened by hand and "METAR:" has not come yet, so the first icon can
    // go nowhere but the forecast. With no day named, that is entry 0.
    Metar_parse state{};
    state.header_done = 1;
    state.in_forecast = 1;
    Apply_metar_rules(state, "Icon:rain\n");            // before METAR: a forecast icon
    EXPECT_STREQ(Cicon, "");
    EXPECT_STREQ(Ficon[0], "rain");
    Apply_metar_rules(state, "METAR:\n");
    Apply_metar_rules(state, "FORECAST:\n");
    Apply_metar_rules(state, "DayFull:Monday\n");
    Apply_metar_rules(state, "Icon:fog\n");             // first after METAR: current
    // The current condition takes precedence over the forecast: although the section and a day are
    // open, the icon goes to Cicon because none has been taken since "METAR:".
    EXPECT_STREQ(Cicon, "fog");
    EXPECT_STREQ(Cconds, "Fog");
    EXPECT_EQ(Ciconno, 6);
    EXPECT_STREQ(Ficon[1], "") << "the forecast day gets no icon from that line";
    Apply_metar_rules(state, "Icon:fog\n");             // now a forecast icon
    EXPECT_STREQ(Ficon[1], "fog");
    // The same token shows as "Fog" for the current condition but has no text in the forecast,
    // which falls back to "Unknown".
    EXPECT_STREQ(Fconds[1], "Unknown");
}

// Sends each icon line twice in one state: the first is taken as the current condition, the second
// goes to forecast day 1. The two texts for one token can then be compared side by side.
TEST_F(Metar_rules_test, condition_tables_differ_between_current_and_forecast)
{
    // "Sunny" stands for a token that neither table knows: the current text is "unknown" in lower
    // case with number 19, the forecast text "Unknown" with a capital. The number belongs to the
    // current condition alone.
    struct Token_case {
        const char *token, *current_text;
        int number;
        const char *forecast_text;
    } cases[] = {
        {"chancetstorms", "Chance T-storms", 1, "Chance T-storms"},
        {"fog", "Fog", 6, "Unknown"},
        {"thunderstorms", "T-storms", 17, "Unknown"},
        {"tstorms", "T-storms", 17, "T-storms"},
        {"chancesnow", "Chance Snow", 18, "Chance Snow"},
        {"Sunny", "unknown", 19, "Unknown"},
    };
    for (const Token_case &c : cases) {
        Metar_parse state = Body_state();
        state.in_forecast = 1;
        // Setting the day directly replaces a "DayFull:" line, so the second icon lands in entry
        // 1.
        state.day_count = 1;
        std::string line = std::string("Icon:") + c.token + "\n";
        Apply_metar_rules(state, line.c_str());
        Apply_metar_rules(state, line.c_str());
        EXPECT_STREQ(Cconds, c.current_text) << c.token;
        EXPECT_EQ(Ciconno, c.number) << c.token;
        EXPECT_STREQ(Fconds[1], c.forecast_text) << c.token;
    }
}

TEST_F(Metar_rules_test, almanac_values_in_the_users_units)
{
    // Unit 1 means Celsius for temperature and millimetres for rain: 50 °F is (50 - 32) * 5 / 9 =
    // 10, and 1.5 in is 38.1 mm, shown without decimals as "38". Unit 0 keeps inches with two
    // decimals, hence "1.50" further down.
    Conversions[Unit_temperature] = 1;
    Conversions[Unit_rain_rate] = 1;
    Metar_parse state = Body_state();
    Apply_metar_rules(state, "AverageHigh:50\n");
    Apply_metar_rules(state, "RecordHighYear:1998\n");
    Apply_metar_rules(state, "RecordLowYear:0x7CF\n");      // an integer scan reads hex
    Apply_metar_rules(state, "MonthToDatePrecip:1.5\n");
    Apply_metar_rules(state, "YearToDatePrecip:NA\n");
    EXPECT_EQ(state.almanac_seen, 1);
    EXPECT_FLOAT_EQ(ClimateData.average_high, 10.0f);
    EXPECT_EQ(ClimateData.record_high_year, 1998);
    EXPECT_EQ(ClimateData.record_low_year, 1999);
    EXPECT_STREQ(ClimateData.month_to_date_precip, "38");
    EXPECT_STREQ(ClimateData.year_to_date_precip, "---");

    // The text is formatted when the line is read, so a change of unit shows only after the line
    // has been applied again.
    Conversions[Unit_rain_rate] = 0;
    Apply_metar_rules(state, "MonthToDatePrecip:1.5\n");
    Apply_metar_rules(state, "YearToDatePrecip:N/A\n");   // not "NA...": reads as 0
    EXPECT_STREQ(ClimateData.month_to_date_precip, "1.50");
    EXPECT_STREQ(ClimateData.year_to_date_precip, "0.00");
}

TEST_F(Metar_rules_test, forecast_days_and_their_limits)
{
    std::strcpy(Fhi[1], "old");
    Metar_parse state = Body_state();
    Apply_metar_rules(state, "High:70\n");                  // before any day: entry 0
    EXPECT_STREQ(Fhi[0], "70");
    const char *days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // Each "DayFull:" line moves on to the next entry, and the "High:" after it fills that entry:
    // Monday gets 80 in entry 1, Friday 84 in entry 5. Saturday finds no entry left, and its 85
    // must not replace Friday's value.
    for (int d = 0; d < 6; d++) {
        Apply_metar_rules(state, (std::string("DayFull:") + days[d] + "\n").c_str());
        Apply_metar_rules(state, (std::string("High:") + std::to_string(80 + d) + "\n").c_str());
        if (d == 0)
            Apply_metar_rules(state, "Low:N/A\n");          // no number: no match
    }
    EXPECT_EQ(state.day_count, Forecast_days);
    EXPECT_STREQ(Fday[1], "Monday");
    EXPECT_STREQ(Fday[5], "Friday");
    EXPECT_STREQ(Fhi[1], "80");
    EXPECT_STREQ(Fhi[5], "84") << "a sixth day and its high are ignored";
    // "N/A" does not scan as a number, so the line matches no rule and the field keeps its empty
    // text, unlike a matched line whose number is too long, which shows "---".
    EXPECT_STREQ(Flo[1], "");
}

// A number too long for its text field is no value, never a shorter number cut from it.
TEST_F(Metar_rules_test, number_too_long_for_its_field_shows_as_missing)
{
    struct Case {
        const char *line;
        // A plain function pointer is enough, as the lambdas capture nothing. Their casts are
        // needed: without them the return type would be char *, and the lambda would not convert
        // to this pointer type.
        const char *(*field)();
        const char *shown;
    } cases[] = {
        {"High:1e38\n", [] { return (const char *)Fhi[1]; }, "---"},
        {"Low:-99999999999999999999\n", [] { return (const char *)Flo[1]; }, "---"},
        {"Low:-1234\n", [] { return (const char *)Flo[1]; }, "-1234"},
        {"MonthToDatePrecip:12345678901234567890123\n",
         [] { return (const char *)ClimateData.month_to_date_precip; }, "---"},
        {"YearToDatePrecip:12345.5\n",
         [] { return (const char *)ClimateData.year_to_date_precip; }, "12345.50"},
    };
    // 1e38 is short in the line but 39 digits long when written out, so the length of the shown
    // text decides and not that of the input. "-1234" and "12345.50" still fit and must come
    // through whole.
    for (const Case &c : cases) {
        Metar_parse state = Body_state();
        Apply_metar_rules(state, "DayFull:Monday\n");
        Apply_metar_rules(state, c.line);
        EXPECT_STREQ(c.field(), c.shown) << c.line;
    }
}

// A station value is the nearest double to its longest leading "[sign]digits[.digits]", as
// strtod reads that text: the usual short values, the edges of the short path and the long
// values beyond it, then random values of every length up to 18 digits.
TEST_F(Metar_rules_test, values_read_as_the_nearest_double_to_their_leading_number)
{
    // Cuts out the leading number first and gives only that to strtod, which on its own would also
    // accept exponents and "nan". So "1e5" is expected to read as 1, and "3.4.5" as 3.4.
    auto expected = [](const char *text) {
        std::string number;
        const char *p = text;
        while (*p == ' ' || *p == '\t')
            p++;
        if (*p == '+' || *p == '-')
            number += *p++;
        std::size_t digits = 0;
        for (; *p >= '0' && *p <= '9'; p++, digits++)
            number += *p;
        if (*p == '.')
            for (number += *p++; *p >= '0' && *p <= '9'; p++, digits++)
                number += *p;
        // Digits on either side of the point count, so "1." and ".5" are numbers, while "-" and
        // "." have none and give a positive 0.
        return digits ? std::strtod(number.c_str(), nullptr) : 0.0;
    };
    // Every whole number of 15 digits is exact in a double, but not every one of 16, so the list
    // has values of both lengths. "-0" must keep its sign, and "00012.50" has zeros that add
    // length but no value.
    std::vector<std::string> texts = {
        "71.1", "-5", "+1", "29.92", " 7", "\t-0.25\n", "0.000001", "-0", "1.", ".5", "-.5",
        "-", "+", ".", "N/A", "3.4.5", "1e5", "00012.50", "123456789012345", "1234567890.12345",
        "1234567890123456", "0.1234567890123456789", "-99999999999999999999", "12 34",
        "999999999999999.9"};
    // The fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; i++) {
        std::string text = random() % 2 ? "-" : "";
        int whole = static_cast<int>(random() % 10), fraction = static_cast<int>(random() % 10);
        for (int d = 0; d < whole; d++)
            text += static_cast<char>('0' + random() % 10);
        // A fraction of 0 leaves out the point, and 1 adds the point without digits, so forms such
        // as "12." and "-" alone turn up too.
        if (fraction) {
            text += '.';
            for (int d = 0; d < fraction - 1; d++)
                text += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(text);
    }
    for (const std::string &text : texts) {
        double got = Read_number(text.c_str());
        double want = expected(text.c_str());
        // Comparing the bytes also catches a difference in the last bit and tells -0.0 from 0.0,
        // which == would treat as equal.
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
            << "\"" << text << "\": " << got << " against " << want;
    }
}

// ---- station blocks

struct Block_case {
    const char *what;
    const char *line;
    std::function<bool(const StationData &)> holds;
};

TEST_F(Metar_rules_test, block_lines_fill_the_current_row)
{
    // -999 marks a missing value in both the raw and the converted member, while a lone dash reads
    // as 0. The pressure limit is tested after rounding to float: 33.999999999 becomes 34.0f and
    // is out of range. Zone offsets turn into hours west of Greenwich within a day, so -5 gives 5
    // and +1 gives 23. A neighbourhood loses the blanks at its end but keeps the one in front.
    const Block_case cases[] = {
        {"temperature", "TempF:71.5\n", [](const StationData &r) { return r.temp_f == 71.5f && r.temp == 71.5f; }},
        {"temperature NA", "TempF:NA\n", [](const StationData &r) { return r.temp_f == -999.0f && r.temp == -999.0f; }},
        {"temperature N/A", "TempF: N/A\n", [](const StationData &r) { return r.temp_f == -999.0f; }},
        {"temperature lone dash", "TempF:-\n", [](const StationData &r) { return r.temp_f == 0.0f; }},
        {"temperature nan is no number", "TempF:nan\n", [](const StationData &r) { return r.temp_f == 0.0f; }},
        {"temperature key after other text", "xTempF:60\n", [](const StationData &r) { return r.temp_f == 0.0f; }},
        {"dew point", "DewpointF:52\n", [](const StationData &r) { return r.dewpoint_f == 52.0f; }},
        {"humidity", "Humidity:58\n", [](const StationData &r) { return r.humidity == 58.0f && r.humidity_raw == 58.0f; }},
        {"wind", "WindMPH:12\n", [](const StationData &r) { return r.wind_mph == 12.0f; }},
        {"wind, other form", "Wind:7\n", [](const StationData &r) { return r.wind_mph == 7.0f; }},
        {"compass text", "WindDir:NNE\n", [](const StationData &r) { return std::strcmp(r.wind_dir_text, "NNE") == 0 && r.wind_dir == 0.5f; }},
        {"compass with a blank keeps it", "WindDir: NNE\n", [](const StationData &r) { return std::strcmp(r.wind_dir_text, " NNE") == 0 && r.wind_dir == 3.0f; }},
        {"compass is case-sensitive", "WindDir:north\n", [](const StationData &r) { return r.wind_dir == 3.0f; }},
        {"pressure in range", "PressureIn:29.92\n", [](const StationData &r) { return r.pressure_in == 29.92f && r.pressure == 29.92f; }},
        {"pressure below range", "PressureIn:25.9\n", [](const StationData &r) { return r.pressure_in == -999.0f && r.pressure == -999.0f; }},
        {"pressure at the range edge", "PressureIn:34\n", [](const StationData &r) { return r.pressure == -999.0f; }},
        {"pressure that rounds to the range edge", "PressureIn:33.999999999\n", [](const StationData &r) { return r.pressure_in == -999.0f && r.pressure == -999.0f; }},
        {"second form rounding to the range edge", "Pressure:25.9999999999\n", [](const StationData &r) { return r.pressure == 26.0f && r.pressure_in == -999.0f; }},
        {"second pressure form in millibars", "Pressure:1013\n", [](const StationData &r) { return r.pressure == 1013.0f && r.pressure_in == -999.0f; }},
        {"second pressure form NA", "Pressure:NA\n", [](const StationData &r) { return r.pressure == -999.0f && r.pressure_in == -999.0f; }},
        {"rain rate", "PrecipRate:0.12\n", [](const StationData &r) { return r.precip_rate_in == 0.12f; }},
        {"time zone west", "TZOFFSET:-5\n", [](const StationData &r) { return r.tz_hours == 5.0f; }},
        {"time zone east", "TZOFFSET:+1\n", [](const StationData &r) { return r.tz_hours == 23.0f; }},
        {"time zone of Greenwich", "TZOFFSET:0\n", [](const StationData &r) { return r.tz_hours == 0.0f; }},
        {"time zone without a number", "TZOFFSET:x\n", [](const StationData &r) { return r.tz_hours == 3.0f; }},
        {"neighbourhood trimmed", "Neighborhood: Enos Park \r\n", [](const StationData &r) { return std::strcmp(r.neighborhood, " Enos Park") == 0; }},
        {"page address", "URL:http://example.test/a?b=c\n", [](const StationData &r) { return std::strcmp(r.url, "http://example.test/a?b=c") == 0; }},
        {"link text", "URLText:Enos Park station\n", [](const StationData &r) { return std::strcmp(r.url_text, "Enos Park station") == 0; }},
        {"latitude only", "Lat:39.8\n", [](const StationData &r) { return r.lat == 39.8f && r.distance_mi == 7.0f; }},
    };
    for (const Block_case &c : cases) {
        Reset_feed_globals();
        // No_rows is the index of the row being filled, so these lines write to MesoData[1].
        No_rows = 1;
        StationData &row = MesoData[1];
        // Values that no case expects as a result show when a member was left alone: an unknown
        // compass text or a zone without a number keeps 3, and a latitude on its own keeps the
        // distance of 7.
        row.wind_dir = 3.0f;
        row.tz_hours = 3.0f;
        row.distance_mi = 7.0f;
        Metar_parse state = Body_state();
        Apply_metar_rules(state, c.line);
        EXPECT_TRUE(c.holds(row)) << c.what << ": " << c.line;
    }
}

TEST_F(Metar_rules_test, converted_members_follow_the_chosen_units)
{
    // These units mean Celsius, millibars and kilometres per hour. The members with a unit in
    // their name, such as pressure_in, keep the feed's own unit whatever is chosen here.
    Conversions[Unit_temperature] = 1;
    Conversions[Unit_barometer] = 3;
    Conversions[Unit_wind_speed] = 2;
    No_rows = 1;
    Metar_parse state = Body_state();
    Apply_metar_rules(state, "TempF:32\n");
    Apply_metar_rules(state, "Pressure:29.92\n");
    Apply_metar_rules(state, "WindMPH:10\n");
    Apply_metar_rules(state, "TempF:-\n");
    // The reference follows the row, so the checks after the next line see its new values.
    const StationData &row = MesoData[1];
    EXPECT_NEAR(row.pressure, 1013.25f, 0.01f);
    EXPECT_FLOAT_EQ(row.pressure_in, 29.92f);
    EXPECT_FLOAT_EQ(row.wind, 16.09f);
    EXPECT_NEAR(row.temp, -17.78f, 0.01f) << "a lone dash reads 0 °F";
    Apply_metar_rules(state, "TempF:32\n");
    EXPECT_EQ(row.temp, 0.0f);
}

TEST_F(Metar_rules_test, gust_is_never_shown_below_the_wind)
{
    // The wind has to be known first: the shown gust of 8 is raised to the wind of 12, while
    // gust_mph keeps the 8 that was reported. A missing gust stays -999 and is not raised.
    No_rows = 1;
    Metar_parse state = Body_state();
    Apply_metar_rules(state, "WindMPH:12\n");
    Apply_metar_rules(state, "WindGustMPH:8\n");
    EXPECT_EQ(MesoData[1].gust, 12.0f);
    EXPECT_EQ(MesoData[1].gust_mph, 8.0f);
    Apply_metar_rules(state, "WindGust:N/A\n");
    EXPECT_EQ(MesoData[1].gust, -999.0f);
    EXPECT_EQ(MesoData[1].gust_mph, -999.0f);
}

TEST_F(Metar_rules_test, station_lines_open_rows)
{
    // Past the header but before "METAR:", the state in which the two station keys behave
    // differently.
    Metar_parse state{};
    state.header_done = 1;
    Apply_metar_rules(state, "Station:KSPI\n");
    EXPECT_EQ(No_rows, 0) << "an airport line counts only after METAR:";
    Apply_metar_rules(state, "StationID:KILSPRIN3\n");
    EXPECT_EQ(No_rows, 1) << "a personal station counts before METAR: too";
    state.metar_seen = 1;
    // Old contents show what opening a row clears. A "Station:" line without an identifier sets
    // "----" and empties the place and the rain rate.
    std::strcpy(MesoData[2].place, "old place");
    MesoData[2].precip_rate = 3.0f;
    Apply_metar_rules(state, "  Station:  \n");
    EXPECT_EQ(No_rows, 2);
    EXPECT_STREQ(MesoData[2].id, "----");
    EXPECT_STREQ(MesoData[2].place, "");
    EXPECT_EQ(MesoData[2].precip_rate, 0.0f);
    // An empty "StationID:" also opens a row, but leaves the identifier empty and the old place
    // standing, unlike "Station:" above.
    std::strcpy(MesoData[3].place, "kept");
    Apply_metar_rules(state, "StationID:\n");
    EXPECT_EQ(No_rows, 3);
    EXPECT_STREQ(MesoData[3].id, "");
    EXPECT_STREQ(MesoData[3].place, "kept");
    // a block without an identifier that names a place is taken over by the next station
    Apply_metar_rules(state, "City:Nowhere\n");
    // The flag makes the next station line fill row 3 again, so No_rows stays at 3 and no nameless
    // row is left behind.
    EXPECT_EQ(state.reuse_row, 1);
    Apply_metar_rules(state, "StationID:KNEXT\n");
    EXPECT_EQ(No_rows, 3);
    EXPECT_STREQ(MesoData[3].id, "KNEXT");
}

TEST_F(Metar_rules_test, station_longitude_gives_the_distance_from_the_current_location)
{
    Lat = 40.0f;
    Lon = -90.0f;
    Conversions[Unit_distance] = 1;
    No_rows = 1;
    Metar_parse state = Body_state();
    Apply_metar_rules(state, "Lon:-90\n");                  // before the block's latitude
    // The distance is worked out when the longitude line arrives, with whatever latitude the row
    // holds by then. That is still 0 here, so the result is 40 degrees of latitude, about 2764
    // miles.
    EXPECT_NEAR(MesoData[1].distance_mi, 40.0 * 69.09, 0.5);
    Apply_metar_rules(state, "Lat:41\n");
    Apply_metar_rules(state, "Lon:-90\n");
    // With the latitude read first, one degree remains: 69.09 miles, or about 111.19 km in the
    // chosen unit. The latitude line alone does not renew the distance, so the longitude has to
    // follow it.
    EXPECT_NEAR(MesoData[1].distance_mi, 69.09, 0.01);
    EXPECT_NEAR(MesoData[1].distance, 69.09 * 1.609344, 0.01);
}

// ---- observation time

TEST_F(Metar_rules_test, observation_time_in_both_forms)
{
    // 1262304000 seconds are 14610 days. From 1970 that is 2010-01-01, the moment the ages count
    // from; from 1900 it is 1940-01-02, and 70 years later 2010-01-02, an age of -24 hours. A zone
    // east of Greenwich adds one more day to the 1900 form. Without a number the time is 0, so the
    // age is the full 14610 days.
    struct Time_case {
        const char *what;
        std::string line;
        int date_format, time_format;
        float tz_hours;
        const char *date_text, *time_text;
        float age_hours;
    } cases[] = {
        {"seconds since 1970", "Time:1262304000\n", 0, 0, 5, "01/01/10", "12:00:00 AM", 0},
        {"seconds since 1900", "Date:1262304000\n", 0, 1, 5, "01/02/10", "00:00:00", -24},
        {"from 1900, zone east of Greenwich", "Date:1262304000\n", 1, 1, 23, "03/01/10", "00:00:00", -48},
        {"no number", "Time:\n", 1, 1, 5, "01/01/70", "00:00:00", 14610 * 24},
        {"afternoon on the 12-hour clock", "Time:1262349000\n", 0, 0, 5, "01/01/10", "12:30:00 PM", -12.5f},
    };
    for (const Time_case &c : cases) {
        Reset_feed_globals();
        // Format 0 puts the month first and uses the 12-hour clock, on which midnight is 12 AM;
        // format 1 puts the day first and uses 24 hours.
        Date_format = c.date_format;
        Time_format = c.time_format;
        No_rows = 1;
        // The zone has to be in the row before the time line is applied, as the date of the 1900
        // form depends on it.
        MesoData[1].tz_hours = c.tz_hours;
        Metar_parse state = Body_state();
        Apply_metar_rules(state, c.line.c_str());
        EXPECT_STREQ(MesoData[1].date_text, c.date_text) << c.what;
        EXPECT_STREQ(MesoData[1].time_text, c.time_text) << c.what;
        EXPECT_NEAR(MesoData[1].age_hours, c.age_hours, 0.01) << c.what;
        EXPECT_STREQ(Datestr, c.date_text) << c.what;
    }
}

TEST_F(Metar_rules_test, leap_year_correction_of_the_1900_form)
{
    // 2012 is divisible by 4: from March on the date goes back one day
    Yyyy = 2012;
    No_rows = 1;
    // Makes row 1 the live one, without which the two CSV texts would stay empty.
    Live_station_no = 1;
    Date_format = 1;
    std::time_t june_2012 = 1339200000;      // 2012-06-09 00:00 UTC
    Metar_parse state = Body_state();
    Apply_metar_rules(state, ("Date:" + std::to_string(june_2012) + "\n").c_str());
    // 1900 + that many seconds falls on 1942-06-10; +70 years, one day back: 2012-06-09
    EXPECT_STREQ(MesoData[1].date_text, "09/06/12");
    // The CSV texts have a fixed form, year first and split by commas, whatever Date_format says.
    EXPECT_STREQ(Csv_datestr, "2012,06,09");
    EXPECT_STREQ(Csv_timestr, "00,00,00");
}

TEST_F(Metar_rules_test, csv_texts_come_only_from_the_live_row)
{
    // The live row is 2 while lines still go to row 1, so the first time line must leave the CSV
    // date empty; the same line fills it once row 2 is current.
    Live_station_no = 2;
    No_rows = 1;
    Metar_parse state = Body_state();
    Apply_metar_rules(state, "Time:1262304000\n");
    EXPECT_STREQ(Csv_datestr, "");
    No_rows = 2;
    Apply_metar_rules(state, "Time:1262304000\n");
    EXPECT_STREQ(Csv_datestr, "2010,01,01");
}

}  // namespace
