// The nearby-stations table: one row per station in the user's units on the colour scale,
// in the order of distance, which the station table takes too; a double click on a station
// opens its history page or a street map at its position.
#include "display/display.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "feeds/feeds.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "shared/web_page.h"
#include "ui/menu_numbers.h"

namespace {

constexpr int Lift = 200;
constexpr int Address_size = 260;

void Cell_text(int row, int column, const char *text)
{
    SetTableCellVal(PanelNet, Net_table_display, MakePoint(column, row), text);
}

void Cell_color(int row, int column, int color)
{
    SetTableCellAttribute(PanelNet, Net_table_display, MakePoint(column, row), ATTR_TEXT_BGCOLOR,
                          color);
}

// A measured value: "---" when missing, else "%0.*f" in the parameter's unit; the cell's colour
// is the scale's at point, missing values included (they fall below the scale: white).
void Value_cell(int row, int column, bool missing, int param, int extra_decimals, float value,
                float point)
{
    char text[64] = "---";
    if (!missing) {
        // as "%0.*f" prints it in the C locale, without a formatted print's cost
        int decimals = Param_prec(param) + extra_decimals;
        auto end = std::to_chars(text, text + sizeof text - 1, static_cast<double>(value),
                                 std::chars_format::fixed, decimals);
        if (end.ec == std::errc())
            *end.ptr = '\0';
        else    // longer than the cell's 63 characters: cut as the formatted print cuts it
            std::snprintf(text, sizeof text, "%0.*f", decimals, static_cast<double>(value));
    }
    Cell_text(row, column, text);
    Cell_color(row, column, Get_temp_color(point, Lift, 0));
}

void Fill_row(int r)
{
    const StationData &s = MesoData[r];
    Cell_text(r, 1, s.id);
    Cell_text(r, 2, s.time_text);
    Cell_color(r, 2, Get_temp_color(400.0f * s.age_hours, Lift, 1));
    Cell_text(r, 3, s.place);
    SetTableCellVal(PanelNet, Net_table_display, MakePoint(4, r), static_cast<double>(s.distance));
    Cell_color(r, 4, Get_temp_color(10.0f * s.distance_mi, Lift, 1));
    Value_cell(r, 5, s.temp_f <= Missing_value, Param_temperature, 1, s.temp,
               100.0f * (s.temp_f + 20.0f) / 130.0f);
    Value_cell(r, 6, s.dewpoint_f <= Missing_value, Param_temperature, 0, s.dewpoint,
               100.0f * (s.dewpoint_f + 20.0f) / 130.0f);
    Value_cell(r, 7, s.humidity <= 0.0f, Param_humidity, 0, s.humidity, s.humidity);
    Cell_text(r, 8, s.wind_dir_text);
    Cell_color(r, 8, VAL_TRANSPARENT);
    Value_cell(r, 9, s.wind_mph <= Missing_value, Param_wind_speed, 0, s.wind,
               2.5f * s.wind_mph);
    Value_cell(r, 10, s.gust_mph <= Missing_value || s.gust_mph == 0.0f, Param_wind_speed, 0,
               s.gust, 2.5f * s.gust_mph);
    Value_cell(r, 11, s.pressure_in <= Missing_value, Param_barometer, 0, s.pressure,
               100.0f * (s.pressure_in - 29.0f) / 2.0f);
    Value_cell(r, 12, s.precip_rate < 0.0f, Param_rain_rate, 0, s.precip_rate,
               100.0f * s.precip_rate_in / 0.2f);
}

// Nearer first; a distance that is no number after every number, so the order stays strict.
bool Nearer(int a, int b)
{
    float x = MesoData[a].distance, y = MesoData[b].distance;
    if (std::isnan(x) || std::isnan(y))
        return !std::isnan(x) && std::isnan(y);
    return x < y;
}

// MesoData rows 1..No_rows in the order of their distances. The sort is stable, so stations at
// equal distances keep the feed's order and the same feed always gives the same order. The
// records move along the cycles of the new order, each once, through one spare record.
void Sort_station_rows_by_distance()
{
    static int order[Max_station_rows + 1];    // order[i]: the row that becomes row i
    static StationData spare;
    for (int i = 1; i <= No_rows; i++)
        order[i] = i;
    std::stable_sort(order + 1, order + No_rows + 1, Nearer);
    for (int start = 1; start <= No_rows; start++) {
        if (order[start] == start)
            continue;
        spare = MesoData[start];
        int i = start;
        while (order[i] != start) {
            int from = order[i];
            MesoData[i] = MesoData[from];
            order[i] = i;
            i = from;
        }
        MesoData[i] = spare;
        order[i] = i;
    }
}

// Exactly No_rows rows: the missing ones added or the extra ones taken away in one call.
void Set_table_rows()
{
    int rows = 0;
    GetNumTableRows(PanelNet, Net_table_display, &rows);
    if (rows < No_rows)
        InsertTableRows(PanelNet, Net_table_display, -1, No_rows - rows);
    else if (rows > No_rows)
        DeleteTableRows(PanelNet, Net_table_display, No_rows + 1, VAL_TO_EDGE);
}

bool Has_position(const StationData &s)
{
    bool numbers = std::isfinite(s.lat) && std::isfinite(s.lon);
    bool in_range = numbers && std::fabs(s.lat) <= 90.0f && std::fabs(s.lon) <= 180.0f;
    return in_range && !(s.lat == 0.0f && s.lon == 0.0f);
}

void Open_station_history(const char *id)
{
    char address[Address_size];
    Open_formed_page(Form_station_history_address(id, address, sizeof address), address);
}

void Open_street_map(const StationData &s)
{
    char address[Address_size];
    Open_formed_page(Form_street_map_address(s, address, sizeof address), address);
}

}  // namespace

// The station table is put in the order of distance first and the table written in that
// order, so the table needs no sort of its own. Every cell of every row is written, so rows
// kept from the last rebuild show nothing of it. Texts are formed only for a table that is
// there to show them.
void Update_meso_table()
{
    Sort_station_rows_by_distance();
    if (PanelNet == 0)
        return;
    SetCtrlAttribute(PanelNet, Net_table_display, ATTR_VISIBLE, 0);
    SetCtrlAttribute(PanelNet, Net_busy_display, ATTR_VISIBLE, 1);
    Set_table_rows();
    for (int r = 1; r <= No_rows; r++)
        Fill_row(r);
    SetCtrlAttribute(PanelNet, Net_table_display, ATTR_NUM_VISIBLE_ROWS, No_rows);
    Shell.resize_panel();
    SetCtrlAttribute(PanelNet, Net_busy_display, ATTR_VISIBLE, 0);
    SetCtrlAttribute(PanelNet, Net_table_display, ATTR_VISIBLE, 1);
}

// A double click names its cell in the event data (row, column; 0 outside every cell).
int Mesonet_table_callback(int panel, int control, int event, void *callbackData,
                           int eventData1, int eventData2)
{
    if (event != EVENT_LEFT_DOUBLE_CLICK || eventData1 < 1)
        return 0;
    Point cell{0, 0};
    int rows = 0;
    GetActiveTableCell(panel, control, &cell);
    GetNumTableRows(panel, control, &rows);
    if (cell.y < 1 || cell.y > rows)
        return 0;
    if (cell.x == 1) {
        // the identifier as the table shows it (written from a record field of 20 bytes)
        char id[Address_size] = "";
        GetTableCellVal(panel, control, cell, id);
        if (id[0] != '\0')
            Open_station_history(id);
    } else if (cell.x == 3 && cell.y <= No_rows && Has_position(MesoData[cell.y])) {
        Open_street_map(MesoData[cell.y]);
    }
    return 0;
}
