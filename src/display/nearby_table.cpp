// The nearby-stations table: one row per station in the user's units on the colour scale,
// sorted by distance, with the station table reordered to match; a double click on a
// station opens its history page or a street map at its position.
#include "display/display.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "feeds/feeds.h"
#include "platform/inet.h"
#include "platform/shell.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

namespace {

constexpr int Lift = 200;
constexpr int Row_number_column = 13;       // exists only while the table is rebuilt
constexpr int Address_size = 260;

// Sorted rows on their way back into MesoData: too large for the stack.
StationData Sorted_rows[Max_station_rows + 1];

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
    char text[64];
    if (missing)
        std::snprintf(text, sizeof text, "---");
    else
        std::snprintf(text, sizeof text, "%0.*f", Param_prec(param) + extra_decimals,
                      static_cast<double>(value));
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
    SetTableCellVal(PanelNet, Net_table_display, MakePoint(Row_number_column, r),
                    static_cast<double>(r));
}

// MesoData rows 1..No_rows in the order of the sorted table, whose column 13 names each row's
// number before the sort.
void Reorder_station_rows()
{
    for (int i = 1; i <= No_rows; i++) {
        double before = i;
        GetTableCellVal(PanelNet, Net_table_display, MakePoint(Row_number_column, i), &before);
        int k = static_cast<int>(before);
        Sorted_rows[i] = MesoData[k >= 1 && k <= No_rows ? k : i];
    }
    for (int i = 1; i <= No_rows; i++)
        MesoData[i] = Sorted_rows[i];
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
    int length = Form_station_history_address(id, address, sizeof address);
    if (length > 0)
        ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

void Open_street_map(const StationData &s)
{
    char lat[32], lon[32], address[Address_size];
    std::snprintf(lat, sizeof lat, "%0.4f", static_cast<double>(s.lat));
    std::snprintf(lon, sizeof lon, "%0.4f", static_cast<double>(s.lon));
    int length = Inet_Build_url_into(address, sizeof address, Street_map_server,
                                     "/maps/map.adp?latlongtype=decimal&latitude=%s&longitude=%s",
                                     {lat, lon});
    if (length > 0)
        ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

void Update_meso_table()
{
    SetCtrlAttribute(PanelNet, Net_table_display, ATTR_VISIBLE, 0);
    InsertTableRows(PanelNet, Net_table_display, 1, Max_station_rows);
    InsertTableColumns(PanelNet, Net_table_display, -1, 1, VAL_CELL_NUMERIC);
    SetCtrlAttribute(PanelNet, Net_busy_display, ATTR_VISIBLE, 1);
    for (int r = 1; r <= No_rows; r++)
        Fill_row(r);
    if (No_rows > 0) {
        SortTableCells(PanelNet, Net_table_display, MakeRect(1, 1, No_rows, Row_number_column),
                       VAL_ROW_MAJOR, 4, 0);
        Reorder_station_rows();
    }
    DeleteTableColumns(PanelNet, Net_table_display, Row_number_column, 1);
    SetCtrlAttribute(PanelNet, Net_table_display, ATTR_NUM_VISIBLE_ROWS, No_rows);
    DeleteTableRows(PanelNet, Net_table_display, No_rows + 1, VAL_TO_EDGE);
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
