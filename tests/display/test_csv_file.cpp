// The CSV data file: the line of a whole feed read back with a CSV reader, each field as
// printed, the interval rule, a folder that cannot be written, the replace-by-rename, and
// the dialog with its record in setup.bin.
#include "display/display_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include "full_disk.h"
#include "platform/log.h"
#include "platform/panelstate.h"
#include "platform/testseam.h"

#include <QProcess>
#include <QStringList>

namespace {

class Csv_file_test : public Display_test {
protected:
    void SetUp() override
    {
        Display_test::SetUp();
        Csv_file_timer = 1;
        std::snprintf(Create_csv_pathname, sizeof Create_csv_pathname, "%s/data.csv",
                      csv_.path().c_str());
    }
    std::filesystem::path Csv_path() { return csv_.path() / "data.csv"; }
    std::vector<std::string> Fields() { return Csv_fields(Read_file(Csv_path())); }
};

TEST_F(Csv_file_test, whole_feed_line_has_41_fields_as_printed)
{
    ASSERT_TRUE(Fetch_san_francisco());
    std::string line = Read_file(Csv_path());
    EXPECT_EQ(line.find('\n'), std::string::npos) << "no line end";
    std::vector<std::string> f = Csv_fields(line);
    ASSERT_EQ(f.size(), 41u) << line;
    const StationData &live = MesoData[1];
    EXPECT_EQ(f[0], "1.01");
    // the live row's own observation time, after the distance sort
    char date[48], time[48];
    std::snprintf(date, sizeof date, "%i,%02d,%02d", live.obs_year, live.obs_month, live.obs_day);
    std::snprintf(time, sizeof time, "%02d,%02d,%02d", live.obs_hour, live.obs_minute,
                  live.obs_second);
    EXPECT_EQ(f[1] + "," + f[2] + "," + f[3], date);
    EXPECT_EQ(f[4] + "," + f[5] + "," + f[6], time);
    EXPECT_EQ(f[1].size(), 4u) << "a four-digit year";
    EXPECT_EQ(f[7], "3");               // wind, mph with 0 decimals
    EXPECT_EQ(f[8], "7");               // gust
    EXPECT_EQ(f[9], "225");             // SW: 5 eighths of the compass
    EXPECT_EQ(f[11], "56");             // humidity
    EXPECT_EQ(f[13], "63");             // temperature, 0 decimals
    EXPECT_EQ(f[14], "29.97");          // pressure, 2 decimals
    EXPECT_EQ(f[17], "0.00");           // rain rate
    EXPECT_EQ(f[18], "10");             // "mostlysunny"
    EXPECT_EQ(f[28], "63");             // wind chill the live view has just computed
    EXPECT_EQ(f[31], "55");             // dew point
    for (int i : {10, 12, 15, 16, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 32, 33, 34, 35, 36, 37,
                  38, 39, 40})
        EXPECT_EQ(f[i], "-999") << "reserved field " << i + 1;
}

// The feed lists the far station first, so before the sort row 1 (the live row number) held
// its observation; the line carries the time of the station the live view shows.
TEST_F(Csv_file_test, date_and_time_are_the_shown_stations_own)
{
    ASSERT_TRUE(Fetch_text(Feed_with(
        Station_block("KFAR", 40.5, -100.0, 50, 50, 5, 8, 1262304000 - 3600) +       // 23:00
        Station_block("KNEA", 40.0, -100.0, 60, 60, 5, 8, 1262304000 - 120))));      // 23:58
    ASSERT_STREQ(MesoData[Live_station_no].id, "KNEA");
    std::vector<std::string> f = Fields();
    ASSERT_EQ(f.size(), 41u);
    EXPECT_EQ(f[1] + "-" + f[2] + "-" + f[3], "2009-12-31");
    EXPECT_EQ(f[4] + ":" + f[5] + ":" + f[6], "23:58:00");
    EXPECT_EQ(f[13], "60");
}

TEST_F(Csv_file_test, missing_pressure_wind_direction_and_empty_times)
{
    No_rows = 1;
    StationData &row = MesoData[1];
    row.pressure = row.pressure_in = -999.0f;
    row.wind_dir = 2.5f;
    row.obs_year = 2012;
    row.obs_month = 6;
    row.obs_day = 9;
    Create_csv_file();
    std::vector<std::string> f = Fields();
    ASSERT_EQ(f.size(), 41u);
    EXPECT_EQ(f[1] + "," + f[2] + "," + f[3] + "," + f[4] + "," + f[5] + "," + f[6],
              "2012,06,09,00,00,00");
    // a row that never had an observation time: six empty fields, still 41 in all
    row.obs_month = 0;
    Create_csv_file();
    f = Fields();
    ASSERT_EQ(f.size(), 41u) << "no observation time still gives its six fields";
    EXPECT_EQ(f[14], "-999.00");
    EXPECT_EQ(f[10], "-999");
    // 2.5 eighths are 112.5 degrees, printed with the decimals of the direction's unit
    char direction[32];
    std::snprintf(direction, sizeof direction, "%0.*f", Param_prec(Param_wind_direction), 112.5);
    EXPECT_EQ(f[9], direction);
    for (int i = 1; i <= 6; i++)
        EXPECT_EQ(f[i], "") << "field " << i + 1;
}

TEST_F(Csv_file_test, written_in_minutes_on_the_interval_only)
{
    No_rows = 1;
    Csv_file_timer = 5;
    int writes = 0;
    for (int minute : {14, 15, 15, 16}) {
        std::filesystem::remove(Csv_path());
        Minute = minute;
        MesoData[1].temp = static_cast<float>(minute);
        Create_csv_file();
        if (std::filesystem::exists(Csv_path())) {
            writes++;
            EXPECT_EQ(minute, 15);
        }
    }
    EXPECT_EQ(writes, 2);

    Csv_file_timer = 0;
    Minute = 0;
    Create_csv_file();
    EXPECT_FALSE(std::filesystem::exists(Csv_path())) << "interval 0 never writes";
}

TEST_F(Csv_file_test, unwritable_folder_writes_nothing_and_a_good_file_is_replaced_whole)
{
    No_rows = 1;
    Create_csv_file();
    std::string first = Read_file(Csv_path());
    // a folder that does not exist
    std::snprintf(Create_csv_pathname, sizeof Create_csv_pathname, "%s/gone/data.csv",
                  csv_.path().c_str());
    Create_csv_file();
    EXPECT_FALSE(std::filesystem::exists(csv_.path() / "gone"));

    // a folder without write rights keeps its old file (root may write anywhere: skip then)
    std::snprintf(Create_csv_pathname, sizeof Create_csv_pathname, "%s/data.csv",
                  csv_.path().c_str());
    chmod(csv_.path().c_str(), 0500);
    MesoData[1].temp = 99.0f;
    Create_csv_file();
    chmod(csv_.path().c_str(), 0700);
    if (geteuid() != 0) {
        EXPECT_EQ(Read_file(Csv_path()), first);
    }

    // a good write leaves data.csv alone in its folder: no temporary file behind
    Create_csv_file();
    EXPECT_NE(Read_file(Csv_path()), first);
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(csv_.path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

// A data file that cannot be written is told to the user, who chose its folder: one popup
// naming the file and the reason, until a write works again, and a trace line for every
// failed write. A good data.csv is never replaced by a failed write.
TEST_F(Csv_file_test, a_file_that_cannot_be_written_is_told_once_until_it_works_again)
{
    No_rows = 1;
    Write_file(csv_.path() / "plain-file", "a file where the folder should be");
    const struct {
        const char *what;
        std::string folder;
        bool full_disk;
        const char *reason;
    } cases[] = {
        {"a missing folder", csv_.file("gone"), false, "its folder does not exist"},
        {"a file for a folder", csv_.file("plain-file"), false,
         "its folder is a file, not a folder"},
        {"a full disk", csv_.path().string(), true, "File too large"},
    };
    Log_Test_keep_lines(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::snprintf(Create_csv_pathname, sizeof Create_csv_pathname, "%s/data.csv",
                      csv_.path().c_str());
        Create_csv_file();                              // a good file, and nothing to tell
        std::string good = Read_file(Csv_path());
        std::string path = c.folder + "/data.csv";
        std::snprintf(Create_csv_pathname, sizeof Create_csv_pathname, "%s", path.c_str());
        Testseam_Clear_popups();
        Log_Test_take_lines();
        MesoData[1].temp = 99.0f;
        for (int write = 0; write < 3; write++) {
            if (c.full_disk) {
                Full_disk disk;
                Create_csv_file();
            } else {
                Create_csv_file();
            }
        }
        auto popups = Testseam_Popups_shown();
        ASSERT_EQ(popups.size(), 1u) << "once, not on every write";
        EXPECT_EQ(popups[0].title, "Data File Error");
        EXPECT_NE(popups[0].text.find(path + " cannot be written: " + c.reason),
                  std::string::npos)
            << popups[0].text;
        auto lines = Log_Test_take_lines();
        ASSERT_EQ(lines.size(), 3u) << "a trace line for every failed write";
        EXPECT_NE(lines[2].find(" skyrell display: " + path + ": " + c.reason),
                  std::string::npos)
            << lines[2];
        EXPECT_EQ(Read_file(Csv_path()), good) << "the good file is not touched";

        // once it works, a new failure is told again
        if (c.full_disk) {
            Create_csv_file();
            EXPECT_NE(Read_file(Csv_path()), good);
            {
                Full_disk disk;
                Create_csv_file();
            }
            EXPECT_EQ(Testseam_Popups_shown().size(), 2u);
        }
        MesoData[1].temp = 0.0f;
    }
    Log_Test_keep_lines(false);
}

TEST_F(Csv_file_test, dialog_saved_and_recalled_with_the_default_folder)
{
    Csv_menu_callback();
    ASSERT_GT(PanelCsv, 0);
    EXPECT_EQ(Text(PanelCsv, Csv_folder_display), csv_.path().string()) << "empty: the default";
    SetCtrlVal(PanelCsv, Csv_timer_display, 15);
    Testseam_Fire_control(PanelCsv, Csv_close_button, EVENT_COMMIT);
    EXPECT_EQ(PanelCsv, 0);
    EXPECT_EQ(Csv_file_timer, 15);
    EXPECT_EQ(std::string(Create_csv_pathname), (csv_.path() / "data.csv").string());

    // the record holds both, also the default folder that was filled in
    Reset_display_state();
    Csv_menu_callback();
    EXPECT_EQ(Csv_file_timer, 15);
    EXPECT_EQ(Text(PanelCsv, Csv_folder_display), csv_.path().string());

    // another folder chosen through the browser; cancelling changes nothing
    Testseam_Queue_popup_answer({1, data_.path().string()});
    Testseam_Fire_control(PanelCsv, Csv_browse_button, EVENT_COMMIT);
    EXPECT_EQ(std::string(Create_csv_pathname), (data_.path() / "data.csv").string());
    Testseam_Queue_popup_answer({0, "/elsewhere"});
    Testseam_Fire_control(PanelCsv, Csv_browse_button, EVENT_COMMIT);
    EXPECT_EQ(Text(PanelCsv, Csv_folder_display), data_.path().string());

    // open: the desktop's application for the file; help: the format page
    std::snprintf(Csv_help_page, sizeof Csv_help_page, "http://help.example/csv.html");
    Testseam_Fire_control(PanelCsv, Csv_open_button, EVENT_COMMIT);
    Testseam_Fire_control(PanelCsv, Csv_help_button, EVENT_COMMIT);
    std::string log = Log();
    EXPECT_NE(log.find("launch\txdg-open \"" + (data_.path() / "data.csv").string() +
                       "\"\nopen\thttp://help.example/csv.html\n"),
              std::string::npos)
        << log;
    Close_csv_callback();
}

// A folder whose path with "data.csv" passes 259 characters can hold no data file: each due
// write leaves a trace line and the user is told once, as for a folder that cannot be
// written; "Open data.csv" says so on every click. Another folder writes again.
TEST_F(Csv_file_test, a_folder_too_long_for_the_data_file_is_told)
{
    No_rows = 1;
    std::string folder = csv_.path().string() + "/";
    folder += std::string(255 - folder.size(), 'd');          // fits; with "/data.csv" it does not
    std::string path = folder + "/data.csv";
    Csv_menu_callback();
    ASSERT_GT(PanelCsv, 0);
    SetCtrlVal(PanelCsv, Csv_timer_display, 1);
    SetCtrlVal(PanelCsv, Csv_folder_display, folder.c_str());
    Close_csv_callback();

    Log_Test_keep_lines(true);
    Log_Test_take_lines();
    Testseam_Clear_popups();
    Create_csv_file();
    Create_csv_file();
    auto popups = Testseam_Popups_shown();
    ASSERT_EQ(popups.size(), 1u) << "once, not on every write";
    EXPECT_EQ(popups[0].title, "Data File Error");
    EXPECT_NE(popups[0].text.find(path + " cannot be written: its path is longer than 259 "
                                         "characters"),
              std::string::npos)
        << popups[0].text;
    auto lines = Log_Test_take_lines();
    ASSERT_EQ(lines.size(), 2u) << "a trace line for every due write";
    EXPECT_NE(lines[1].find(" skyrell display: " + path + ": its path is longer"),
              std::string::npos)
        << lines[1];
    Log_Test_keep_lines(false);

    // the dialog again, the same folder recalled: opening says why there is nothing to open
    Csv_menu_callback();
    Testseam_Clear_popups();
    Testseam_Fire_control(PanelCsv, Csv_open_button, EVENT_COMMIT);
    Testseam_Fire_control(PanelCsv, Csv_open_button, EVENT_COMMIT);
    popups = Testseam_Popups_shown();
    ASSERT_EQ(popups.size(), 2u) << "each click is answered";
    EXPECT_EQ(popups[1].title, "Data File Error");
    EXPECT_NE(popups[1].text.find(path + " cannot be opened: its path is longer"),
              std::string::npos)
        << popups[1].text;
    EXPECT_EQ(Log().find("launch\t"), std::string::npos) << Log();

    // a folder that fits writes again, and a new trouble would be told afresh
    SetCtrlVal(PanelCsv, Csv_folder_display, csv_.path().c_str());
    Close_csv_callback();
    Create_csv_file();
    EXPECT_TRUE(std::filesystem::exists(Csv_path()));
    EXPECT_EQ(Csv_failure_told, 0);
}

// A folder with a quote in its name: data.csv is handed over whole, as one argument.
TEST_F(Csv_file_test, a_path_with_quotes_is_opened_as_one_argument)
{
    std::filesystem::path folder = csv_.path() / "the \"best\" data";
    std::filesystem::create_directories(folder);
    Csv_menu_callback();
    ASSERT_GT(PanelCsv, 0);
    Testseam_Queue_popup_answer({1, folder.string()});
    Testseam_Fire_control(PanelCsv, Csv_browse_button, EVENT_COMMIT);
    Testseam_Fire_control(PanelCsv, Csv_open_button, EVENT_COMMIT);
    std::string log = Log();
    std::size_t at = log.find("launch\t");
    ASSERT_NE(at, std::string::npos) << log;
    std::string command = log.substr(at + 7, log.find('\n', at) - at - 7);
    QStringList arguments = QProcess::splitCommand(QString::fromStdString(command));
    ASSERT_EQ(arguments.size(), 2) << command;
    EXPECT_EQ(arguments[0].toStdString(), "xdg-open");
    EXPECT_EQ(arguments[1].toStdString(), (folder / "data.csv").string());
    Close_csv_callback();
}

// "Open data.csv" on a desktop with no program to open it: a popup names the file, once per
// click, where the click did nothing visible before.
TEST_F(Csv_file_test, with_no_program_to_open_the_file_a_click_says_so)
{
    Csv_menu_callback();
    ASSERT_GT(PanelCsv, 0);
    unsetenv("SKYRELL_TEST_LOG");   // started for real
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    Temp_dir no_programs;
    setenv("PATH", no_programs.path().c_str(), 1);
    Testseam_Clear_popups();
    Testseam_Fire_control(PanelCsv, Csv_open_button, EVENT_COMMIT);
    std::vector<Popup_record> shown = Testseam_Popups_shown();
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "CSV File Error");
    EXPECT_NE(shown[0].text.find(Csv_path().string()), std::string::npos) << shown[0].text;
    Close_csv_callback();
}

}  // namespace
