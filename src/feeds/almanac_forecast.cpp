// The almanac, the forecast and the current condition of the main feed, and the almanac's
// eight texts on the live panel.
//
//   Icon:partlycloudy           AverageHigh:84     RecordHighYear:1954
//   FORECAST:                   AverageLow:63      MonthToDatePrecip:1.52
//   DayFull:Monday              RecordHigh:101     YearToDatePrecip:NA
//   High:86                     RecordLow:45
//   Low:66                      RecordLowYear:1961
//   Icon:chancetstorms
#include "feeds/feeds.h"
#include "feeds/metar_parse.h"

#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

#include <cstdio>
#include <cstring>

// clang-format off
const Condition_entry Current_condition_table[] = {
    {"chancetstorms", "Chance T-storms", 1},
    {"chanceflurries", "Chance Flurries", 2},
    {"chancerain", "Chance Rain", 3},
    {"chancesleat", "Chance Sleat", 4},
    {"clear", "Clear", 5},
    {"cloudy", "Cloudy", 6},
    {"fog", "Fog", 6},
    {"flurries", "Flurries", 7},
    {"hazy", "Hazy", 8},
    {"mostlycloudy", "Mostly Cloudy", 9},
    {"mostlysunny", "Mostly Sunny", 10},
    {"partlycloudy", "Partly Cloudy", 11},
    {"partlysunny", "Partly Sunny", 12},
    {"rain", "Rain", 13},
    {"sleat", "Sleat", 14},
    {"snow", "Snow", 15},
    {"sunny", "Sunny", 16},
    {"thunderstorms", "T-storms", 17},
    {"tstorms", "T-storms", 17},
    {"chancesnow", "Chance Snow", 18},
};
// Taken from the array itself, so a row added to the table is counted without a second edit. The
// table has no end marker, and Find_condition relies on this count to stop.
const int Current_condition_count =
    static_cast<int>(sizeof Current_condition_table / sizeof Current_condition_table[0]);

// Rule_day_icon uses only the text of an entry, so the numbers here are all 0. The token list is
// separate from the current condition's: "fog" and "thunderstorms" are not in it, and a forecast
// day with either reads "Unknown".
const Condition_entry Forecast_condition_table[] = {
    {"chancetstorms", "Chance T-storms", 0},
    {"chanceflurries", "Chance Flurries", 0},
    {"chancerain", "Chance Rain", 0},
    {"chancesleat", "Chance Sleat", 0},
    {"chancesnow", "Chance Snow", 0},
    {"clear", "Clear", 0},
    {"cloudy", "Cloudy", 0},
    {"flurries", "Flurries", 0},
    {"hazy", "Hazy", 0},
    {"mostlycloudy", "Mostly Cloudy", 0},
    {"mostlysunny", "Mostly Sunny", 0},
    {"partlycloudy", "Partly Cloudy", 0},
    {"partlysunny", "Partly Sunny", 0},
    {"rain", "Rain", 0},
    {"sleat", "Sleat", 0},
    {"snow", "Snow", 0},
    {"sunny", "Sunny", 0},
    {"tstorms", "T-storms", 0},
};
const int Forecast_condition_count =
    static_cast<int>(sizeof Forecast_condition_table / sizeof Forecast_condition_table[0]);
// clang-format on

namespace {

// A linear search for the whole token, case included: "Rain" does not match "rain". The result
// points into the table passed in, so nothing has to be freed.
const Condition_entry *Find_condition(const Condition_entry *table, int count, const char *token)
{
    for (int i = 0; i < count; i++)
        if (std::strcmp(table[i].token, token) == 0)
            return &table[i];
    // An unknown token is an expected outcome, since the feed chooses the words; both callers test
    // for it and put in their own text.
    return nullptr;
}

// A number as the user reads it: converted, with the unit's decimals, without the unit. A
// number too long for the field is no value ("---"): cut, it would read as another number.
void Format_converted(char *field, std::size_t size, int param, double raw)
{
    int length = std::snprintf(field, size, "%0.*f", Param_prec(param), Convert_value(param, raw));
    // snprintf returns the length the whole text needs, not what it wrote, so a result equal to
    // the size is already cut: "101" needs four bytes, and in a field of three it would read as
    // "10".
    if (length < 0 || static_cast<std::size_t>(length) >= size)
        Copy_field(field, size, "---");
}

// "NA..." reads as no value; anything else as a number, "N/A" as 0.
void Take_precipitation(char *field, std::size_t size, const char *word)
{
    if (std::strncmp(word, "NA", 2) == 0)
        Copy_field(field, size, "---");
    else
        Format_converted(field, size, Param_rain_rate, Read_number(word));
}

// The forecast lines of a sixth and later day are ignored with their day.
bool Day_taken(const Metar_parse &state) { return state.day_dropped == 0; }

}  // namespace

// ---- rule group "current condition": the first "Icon:" line after "METAR:"

Parse_end Rule_current_icon(Metar_parse &state, const Rule_match &match)
{
    // Set whatever the token is, so an icon missing from the table still counts as the current
    // one.
    state.icon_taken = 1;
    Copy_field(Cicon, sizeof Cicon, match.word);
    const Condition_entry *found =
        Find_condition(Current_condition_table, Current_condition_count, Cicon);
    Copy_field(Cconds, sizeof Cconds, found ? found->text : "unknown");
    // The table's numbers run from 1 to 18, so 19 stands apart from every known condition.
    Ciconno = found ? found->number : 19;
    return Parse_end::none;
}

// ---- rule group "almanac"

Parse_end Rule_average_high(Metar_parse &state, const Rule_match &match)
{
    // Stored already converted to the user's unit; Show_temperature prints it without converting
    // again.
    ClimateData.average_high = Convert_value(Param_temperature, match.number);
    // Of the almanac rules only this one sets the flag, so the average high decides whether
    // Show_almanac shows the values or dashes.
    state.almanac_seen = 1;
    return Parse_end::none;
}

// The state is not touched: an average low without an average high does not make the almanac count
// as seen.
Parse_end Rule_average_low(Metar_parse &, const Rule_match &match)
{
    ClimateData.average_low = Convert_value(Param_temperature, match.number);
    return Parse_end::none;
}

Parse_end Rule_record_high(Metar_parse &, const Rule_match &match)
{
    ClimateData.record_high = Convert_value(Param_temperature, match.number);
    return Parse_end::none;
}

Parse_end Rule_record_low(Metar_parse &, const Rule_match &match)
{
    ClimateData.record_low = Convert_value(Param_temperature, match.number);
    return Parse_end::none;
}

Parse_end Rule_record_low_year(Metar_parse &, const Rule_match &match)
{
    // A year has no unit, so the integer goes in unconverted.
    ClimateData.record_low_year = match.integer;
    return Parse_end::none;
}

Parse_end Rule_record_high_year(Metar_parse &, const Rule_match &match)
{
    ClimateData.record_high_year = match.integer;
    return Parse_end::none;
}

Parse_end Rule_month_precip(Metar_parse &, const Rule_match &match)
{
    // The total is kept as text, unlike the temperatures, because it must also be able to hold
    // "---".
    Take_precipitation(ClimateData.month_to_date_precip, sizeof ClimateData.month_to_date_precip,
                       match.word);
    return Parse_end::none;
}

Parse_end Rule_year_precip(Metar_parse &, const Rule_match &match)
{
    Take_precipitation(ClimateData.year_to_date_precip, sizeof ClimateData.year_to_date_precip,
                       match.word);
    return Parse_end::none;
}

// ---- rule group "forecast"

Parse_end Rule_day_full(Metar_parse &state, const Rule_match &match)
{
    // Tested before the count is raised, so day_count never passes Forecast_days and stays a valid
    // index. With five days, the sixth DayFull line finds 5 >= 5 and only sets day_dropped;
    // without that flag its High, Low and Icon lines would overwrite those of day five.
    if (state.day_count >= Forecast_days) {
        state.day_dropped = 1;
        return Parse_end::none;
    }
    // Raised before the name is stored, so the first day goes to entry 1 and the lines that follow
    // find their day through the same count.
    state.day_count++;
    Copy_field(Fday[state.day_count], sizeof Fday[0], match.word);
    return Parse_end::none;
}

// High and low belong to the current day wherever they stand; before the first day they
// land in entry 0, which is no day.
Parse_end Rule_day_high(Metar_parse &state, const Rule_match &match)
{
    if (Day_taken(state))
        Format_converted(Fhi[state.day_count], sizeof Fhi[0], Param_temperature, match.number);
    return Parse_end::none;
}

Parse_end Rule_day_low(Metar_parse &state, const Rule_match &match)
{
    if (Day_taken(state))
        Format_converted(Flo[state.day_count], sizeof Flo[0], Param_temperature, match.number);
    return Parse_end::none;
}

Parse_end Rule_day_icon(Metar_parse &state, const Rule_match &match)
{
    if (!Day_taken(state))
        return Parse_end::none;
    // Still 0 when no DayFull line has come, so such an icon lands in entry 0, as the high and low
    // do.
    int day = state.day_count;
    Copy_field(Ficon[day], sizeof Ficon[0], match.word);
    // Searches for the token as stored, so the icon and the condition text of a day come from the
    // same string.
    const Condition_entry *found =
        Find_condition(Forecast_condition_table, Forecast_condition_count, Ficon[day]);
    Copy_field(Fconds[day], sizeof Fconds[0], found ? found->text : "Unknown");
    return Parse_end::none;
}

// ---- the almanac on the live panel, at the end of the file

static void Show_temperature(int control, float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%*.f %s", Param_prec(Param_temperature),
                  static_cast<double>(value), Param_unit_text(Param_temperature));
    SetCtrlVal(PanelLive, control, text);
}

static void Show_year(int control, int year)
{
    // Room for any 32-bit value: "-2147483648" takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%i", year);
    SetCtrlVal(PanelLive, control, text);
}

// Must run after the rules have read the almanac lines, as it shows what they left in ClimateData.
// It is all or nothing: either the eight stored values or eight times "---".
void Show_almanac(const Metar_parse &state)
{
    if (state.almanac_seen) {
        Show_temperature(Live_average_high_display, ClimateData.average_high);
        Show_temperature(Live_average_low_display, ClimateData.average_low);
        Show_temperature(Live_record_high_display, ClimateData.record_high);
        Show_temperature(Live_record_low_display, ClimateData.record_low);
        Show_year(Live_record_low_year_display, ClimateData.record_low_year);
        Show_year(Live_record_high_year_display, ClimateData.record_high_year);
        // The two totals are ready to show: Take_precipitation has already made each a converted
        // number or "---". They carry no unit text, unlike the temperatures.
        SetCtrlVal(PanelLive, Live_month_precip_display, ClimateData.month_to_date_precip);
        SetCtrlVal(PanelLive, Live_year_precip_display, ClimateData.year_to_date_precip);
        return;
    }
    // The same eight controls as in the branch above. One left out here would keep the text of an
    // earlier almanac, so a new field has to be added in both places.
    const int controls[] = {Live_average_high_display, Live_average_low_display,
                            Live_record_high_display, Live_record_low_display,
                            Live_record_low_year_display, Live_record_high_year_display,
                            Live_month_precip_display, Live_year_precip_display};
    for (int control : controls)
        SetCtrlVal(PanelLive, control, "---");
}
