// Cost of showing one parse of a full main feed of 200 stations: the condition and forecast
// slots, the rebuild and sort of the stations table, the station selector and the live view,
// as the parser runs them; beside it the floor: a plain table of the same rows and columns,
// cells made once and kept as the program keeps its own, given the same texts and colours
// with the model's change signals held. The older floor makes 2,400 new cells at every fill
// (and Qt deletes the old ones), which costs it four times the kept fill and flatters the
// display's ratio. Runs on the offscreen platform.
//
// Measured on a 16-core shared machine, the display against each floor:
//                                   instructions      ratio   time (median)   ratio
//   Bench_display_after_parse          11.8 M                   6.5 ms
//   Baseline_table_fill_items_kept      1.9 M          6.2x     0.64 ms       10.2x
//   Baseline_plain_table_fill           8.3 M          1.4x     4.1 ms         1.6x
// The display is far below what a user feels either way.
//
// Timings taken in turns, and the instructions of the timed work alone:
//   bench_live_display --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//   valgrind --tool=callgrind --toggle-collect='Timed_*' --callgrind-out-file=display.out
//            bench_live_display --benchmark_filter=Bench_display --benchmark_min_time=2
//   callgrind_annotate --tree=caller --inclusive=yes display.out | grep -B1 '\*  .*:Timed_'
// dividing the timed function's instructions by the calls on the line above it.
#include <benchmark/benchmark.h>

#include <QBrush>
#include <QColor>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "app/app.h"
#include "display/display.h"
#include "feeds/feeds.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

namespace {

// 200 stations around 40 N 100 W, in no order of distance, and five forecast days.
std::string Feed_of_200_stations()
{
    std::string feed = "City:Testville\nState:KS\nCountry:US\nLon:-100.0\nLat:40.0\n"
                       "TZName:America/Chicago\nNEXRAD:DDC\nRADREGION:ks\n"
                       "METAR: KTST 011200Z\nIcon:partlycloudy\n";
    char block[600];
    for (int i = 0; i < 200; i++) {
        std::snprintf(block, sizeof block,
                      "StationID:KSTA%03d\nNeighborhood:Hood %d\nCity:Town %d\nTime:1262300000\n"
                      "Lat:%.4f\nLon:%.4f\nTempF:%.1f\nDewpointF:40\nHumidity:%d\nWindDir:NNE\n"
                      "WindMPH:%d\nWindGustMPH:%d\nPressureIn:29.%02d\nPrecipRate:0.0%d\n",
                      i, i, i, 40.0 + ((i * 37) % 200) * 0.003, -100.0 + ((i * 53) % 200) * 0.003,
                      40.0 + i % 60, 20 + i % 70, i % 25, i % 35, i % 100, i % 10);
        feed += block;
    }
    feed += "FORECAST:\n";
    const char *days[] = {"Friday", "Saturday", "Sunday", "Monday", "Tuesday"};
    for (const char *day : days)
        feed += std::string("DayFull:") + day + "\nHigh:70\nLow:50\nIcon:rain\n";
    return feed;
}

// The program's panels loaded, and the feed parsed and shown once (which loads the pictures).
std::filesystem::path Load_panels_and_parse()
{
    GetProjectDir(Directory_name);
    std::filesystem::path data = Use_bench_data_folder("skyrell-bench-display");
    std::FILE *file = std::fopen((data / "metar.txt").c_str(), "w");
    std::string feed = Feed_of_200_stations();
    std::fwrite(feed.data(), 1, feed.size(), file);
    std::fclose(file);

    Install_callback_table();
    if (PanelMenu <= 0) {
        PanelMenu = LoadPanel(0, "menu.uir", Uir_panel_menu);
        PanelLive = LoadPanel(0, "menu.uir", Uir_panel_live);
        PanelNet = LoadPanel(0, "menu.uir", Uir_panel_net);
    }
    Process_metar_data();
    return data;
}

// The texts and colours the program's table shows, cell by cell, row by row: what the floors
// write.
struct Table_cells {
    int rows = 0, columns = 0;
    std::vector<QString> texts;
    std::vector<QBrush> colors;
};

Table_cells Cells_of_the_program_table()
{
    Table_cells cells;
    GetNumTableRows(PanelNet, Net_table_display, &cells.rows);
    GetNumTableColumns(PanelNet, Net_table_display, &cells.columns);
    for (int row = 1; row <= cells.rows; row++)
        for (int column = 1; column <= cells.columns; column++) {
            char text[300] = "";
            int color = VAL_WHITE;
            GetTableCellVal(PanelNet, Net_table_display, MakePoint(column, row), text);
            GetTableCellAttribute(PanelNet, Net_table_display, MakePoint(column, row),
                                  ATTR_TEXT_BGCOLOR, &color);
            cells.texts.push_back(QString::fromUtf8(text));
            cells.colors.push_back(color == VAL_TRANSPARENT
                                       ? QBrush(Qt::NoBrush)
                                       : QBrush(QColor::fromRgb(QRgb(color))));
        }
    return cells;
}

void Set_headings(QTableWidget &table)
{
    table.setHorizontalHeaderLabels({"Station", "Time", "Place", "Dist", "Temp", "Dew", "Hum",
                                     "Dir", "Wind", "Gust", "Baro", "Rain"});
}

}  // namespace

// The timed work, each in its own function outside the unnamed namespace, so that an
// instruction count (valgrind --tool=callgrind --toggle-collect='Timed_*') finds it by its
// plain name and sees it alone.
[[gnu::noinline]] static void Timed_display()
{
    Update_icons(Forecast_days);
    Update_meso_table();
    Update_station_list();
    Update_live_display();
}

[[gnu::noinline]] static void Timed_plain_table_fill(QTableWidget &table, const Table_cells &cells)
{
    table.hide();
    for (int row = 0; row < cells.rows; row++)
        for (int column = 0; column < cells.columns; column++) {
            std::size_t at = static_cast<std::size_t>(row * cells.columns + column);
            auto *cell = new QTableWidgetItem(cells.texts[at]);
            cell->setBackground(cells.colors[at]);
            table.setItem(row, column, cell);
        }
    table.show();
}

// The program keeps its cells and holds the model's change signals while it writes them, then
// repaints once: so does this fill, once for the whole table.
[[gnu::noinline]] static void Timed_table_fill_items_kept(QTableWidget &table,
                                                         const Table_cells &cells)
{
    table.hide();
    {
        QSignalBlocker quiet(table);
        QSignalBlocker quiet_model(table.model());
        for (int row = 0; row < cells.rows; row++)
            for (int column = 0; column < cells.columns; column++) {
                std::size_t at = static_cast<std::size_t>(row * cells.columns + column);
                QTableWidgetItem *cell = table.item(row, column);
                cell->setText(cells.texts[at]);
                cell->setBackground(cells.colors[at]);
            }
    }
    table.viewport()->update();
    table.show();
}

namespace {

void Bench_display_after_parse(benchmark::State &state)
{
    std::filesystem::path data = Load_panels_and_parse();
    if (No_rows != 200)
        state.SkipWithError("the feed did not give 200 stations");
    for (auto _ : state)
        Timed_display();
    std::filesystem::remove_all(data);
}
BENCHMARK(Bench_display_after_parse)->Unit(benchmark::kMillisecond);

// A floor of the stations table: a plain table of the same rows and columns, inside a panel
// that is not shown as the program's is, each cell given the text and the background colour
// the program's table shows, the table hidden while it is filled and shown after. Every fill
// makes new cells (and Qt deletes the old ones), which the program does not do: it flatters
// the display's ratio, and is kept to compare with earlier figures.
void Baseline_plain_table_fill(benchmark::State &state)
{
    std::filesystem::path data = Load_panels_and_parse();
    Table_cells cells = Cells_of_the_program_table();
    if (cells.rows != 200)
        state.SkipWithError("the feed did not give 200 stations");
    QWidget panel;
    QTableWidget table(cells.rows, cells.columns, &panel);
    Set_headings(table);
    for (auto _ : state)
        Timed_plain_table_fill(table, cells);
    std::filesystem::remove_all(data);
}
BENCHMARK(Baseline_plain_table_fill)->Unit(benchmark::kMillisecond);

// The floor of the stations table: the same table, texts, colours and hidden state, its cells
// made once and kept, each fill writing every cell's text and colour again.
void Baseline_table_fill_items_kept(benchmark::State &state)
{
    std::filesystem::path data = Load_panels_and_parse();
    Table_cells cells = Cells_of_the_program_table();
    if (cells.rows != 200)
        state.SkipWithError("the feed did not give 200 stations");
    QWidget panel;
    QTableWidget table(cells.rows, cells.columns, &panel);
    Set_headings(table);
    for (int row = 0; row < cells.rows; row++)
        for (int column = 0; column < cells.columns; column++)
            table.setItem(row, column, new QTableWidgetItem);
    for (auto _ : state)
        Timed_table_fill_items_kept(table, cells);
    std::filesystem::remove_all(data);
}
BENCHMARK(Baseline_table_fill_items_kept)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return Run_benchmarks_in_runtime(argc, argv);
}
