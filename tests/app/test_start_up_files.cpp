// What start-up reads from the program folder before any panel is shown: the sponsor code,
// the host settings, and the built-in brand settings formed from those hosts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "app/app.h"
#include "branding/branding.h"
#include "platform/log.h"
#include "platform/panelstate.h"
#include "platform/testseam.h"
#include "platform/utility.h"
#include "shared/shared_state.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// The program folder is a temporary one, so its data/sponsor.dat is the test's own.
class Start_up_files : public ::testing::Test {
protected:
    Temp_dir program;
    char saved_directory_name[260] = "";

    void SetUp() override
    {
        Reset_all_state();
        snprintf(saved_directory_name, sizeof saved_directory_name, "%s", Directory_name);
        snprintf(Directory_name, sizeof Directory_name, "%s", program.path().c_str());
        fs::create_directories(program.path() / "data");
    }
    void TearDown() override
    {
        snprintf(Directory_name, sizeof Directory_name, "%s", saved_directory_name);
        unsetenv("SKYRELL_HOSTS");
    }
};

TEST_F(Start_up_files, the_sponsor_code_is_the_last_piece_read_line_end_included)
{
    const std::string long_line = std::string(79, 'a') + std::string(21, 'b') + "\n";
    const struct {
        const char *what;
        std::optional<std::string> file;      // nullopt: no sponsor.dat
        std::string code;
    } cases[] = {
        {"no file: the maker's own code", std::nullopt, "velidor"},
        {"empty file", std::string(""), ""},
        {"one line with its line end", std::string("acme\n"), "acme\n"},
        {"last line without a line end", std::string("first\nsecond"), "second"},
        {"last line with a line end", std::string("first\nsecond\n"), "second\n"},
        {"a line longer than 79 characters: its last piece", long_line,
         std::string(21, 'b') + "\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::path file = program.path() / "data" / "sponsor.dat";
        fs::remove(file);
        if (c.file)
            Write_file(file, *c.file);
        snprintf(Sponsor_code, sizeof Sponsor_code, "%s", "left over from before");
        Read_sponsor_code();
        EXPECT_EQ(std::string(Sponsor_code), c.code);
    }
}

TEST_F(Start_up_files, host_settings_come_from_the_named_file_and_lose_a_final_slash)
{
    snprintf(Radar_server, sizeof Radar_server, "%s", "http://kept.example");
    Write_file(program.file("hosts.ini"),
               "# the service\n"
               "  Feed_server = http://feed.example:81/  \n"
               "; a comment = not a setting\n"
               "Map_server=http://maps.example\n"
               "Unknown_server=http://nowhere.example\n"
               "Radar_server_old=http://old.example\n"
               "no equals sign here\n"
               "Csv_help_page=http://help.example/csv.html\n");
    // The program folder's own file is ignored once another is named.
    Write_file(program.path() / "data" / "hosts.ini", "Feed_server=http://wrong.example\n");
    setenv("SKYRELL_HOSTS", program.file("hosts.ini").c_str(), 1);
    Read_host_settings();
    EXPECT_STREQ(Feed_server, "http://feed.example:81");
    EXPECT_STREQ(Map_server, "http://maps.example");
    EXPECT_STREQ(Csv_help_page, "http://help.example/csv.html");
    EXPECT_STREQ(Radar_server, "http://kept.example")
        << "not in the file (only a longer key that starts with its name): kept";

    unsetenv("SKYRELL_HOSTS");
    Read_host_settings();
    EXPECT_STREQ(Feed_server, "http://wrong.example") << "no file named: the program folder's";
}

// Without a Feed_server no request could ever be sent: one message names the file and the
// key, and the built-in hosts are used. A file that gives it says nothing.
TEST_F(Start_up_files, a_hosts_file_without_feed_server_is_reported_and_built_ins_used)
{
    const struct {
        const char *what;
        std::optional<std::string> file;    // nullopt: no such file
        const char *message_part;           // nullptr: no message
        const char *feed_server;
    } cases[] = {
        {"missing file", std::nullopt, "cannot be read (No such file or directory)",
         "http://127.0.0.1:8765"},
        {"no Feed_server line", std::string("Map_server=http://maps.example\n"),
         "has no Feed_server line", "http://127.0.0.1:8765"},
        {"an empty Feed_server", std::string("Feed_server=\n"), "has no Feed_server line",
         "http://127.0.0.1:8765"},
        {"Feed_server given", std::string("Feed_server=http://feed.example\n"), nullptr,
         "http://feed.example"},
    };
    Testseam_Answer_popups(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = program.file("hosts-test.ini");
        fs::remove(path);
        if (c.file)
            Write_file(path, *c.file);
        setenv("SKYRELL_HOSTS", path.c_str(), 1);
        Feed_server[0] = Map_server[0] = '\0';
        Testseam_Clear_popups();
        Read_host_settings();
        EXPECT_STREQ(Feed_server, c.feed_server);
        EXPECT_STRNE(Map_server, "") << "every host has a value";
        auto popups = Testseam_Popups_shown();
        if (c.message_part == nullptr) {
            EXPECT_TRUE(popups.empty());
            continue;
        }
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].title, "Host Settings Error");
        EXPECT_NE(popups[0].text.find(path), std::string::npos) << popups[0].text;
        EXPECT_NE(popups[0].text.find(c.message_part), std::string::npos) << popups[0].text;
    }
    Testseam_Answer_popups(false);
}

// A host value that cannot be used is refused with its key named, never cut or taken in
// part: the built-in host stays, one popup names the file, and each refusal leaves a trace
// line. Lines are read whole, so the tail of a long comment is never a line of its own.
TEST_F(Start_up_files, a_host_value_that_cannot_be_used_is_refused_with_its_key)
{
    const std::string long_host = "http://" + std::string(285, 'h') + ".example";
    const struct {
        const char *what;
        std::string file;
        const char *feed_server;            // after the read
        const char *message_part;           // nullptr: no message
    } cases[] = {
        {"a comment longer than a read: its tail is still comment",
         "Feed_server=http://feed.example\n# " + std::string(420, 'x') +
             "Feed_server=http://smuggled.example\n",
         "http://feed.example", nullptr},
        {"a 300-character value", "Feed_server=" + long_host + "\n", "http://127.0.0.1:8765",
         "Feed_server is 300 characters long, and holds at most 199"},
        {"a file address", "Feed_server=file:///etc/passwd\n", "http://127.0.0.1:8765",
         "Feed_server is not an http or https address"},
        {"no scheme", "Feed_server=feed.example\nMap_server=http://maps.example\n",
         "http://127.0.0.1:8765", "Feed_server is not an http or https address"},
        {"blanks inside the address", "Feed_server = http://127.0.0.1:33242/ a b\n",
         "http://127.0.0.1:8765",
         "Feed_server is not an http or https address (\"http://127.0.0.1:33242/ a b\"); the "
         "built-in value http://127.0.0.1:8765 is used."},
        {"a control character inside", "Feed_server=http://feed\x01.example\n",
         "http://127.0.0.1:8765", "Feed_server is not an http or https address"},
        {"a byte-order mark before the first key", "\xEF\xBB\xBF" "Feed_server=http://feed.example\n",
         "http://feed.example", nullptr},
        {"a key given twice, the second refused",
         "Feed_server=http://feed.example\nFeed_server=http://other.example/ x\n",
         "http://feed.example",
         "Feed_server is not an http or https address (\"http://other.example/ x\"); the value "
         "http://feed.example given on another line is used."},
        {"a key given twice, the first refused",
         "Feed_server=ftp://feed.example\nFeed_server=http://feed.example\n",
         "http://feed.example",
         "Feed_server is not an http or https address (\"ftp://feed.example\"); the value "
         "http://feed.example given on another line is used."},
    };
    Testseam_Answer_popups(true);
    Log_Test_keep_lines(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = program.file("hosts-test.ini");
        Write_file(path, c.file);
        setenv("SKYRELL_HOSTS", path.c_str(), 1);
        Feed_server[0] = '\0';
        Testseam_Clear_popups();
        Log_Test_take_lines();
        Read_host_settings();
        EXPECT_STREQ(Feed_server, c.feed_server);
        auto popups = Testseam_Popups_shown();
        auto lines = Log_Test_take_lines();
        if (c.message_part == nullptr) {
            EXPECT_TRUE(popups.empty());
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].title, "Host Settings Error");
        EXPECT_NE(popups[0].text.find(path), std::string::npos) << popups[0].text;
        EXPECT_NE(popups[0].text.find(c.message_part), std::string::npos) << popups[0].text;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(" skyrell settings: " + path + ": " + c.message_part),
                  std::string::npos)
            << lines[0];
    }
    Log_Test_keep_lines(false);
    Testseam_Answer_popups(false);
}

// A value exactly as long as its setting holds is taken whole; one character more is refused.
TEST_F(Start_up_files, a_host_value_at_its_limit_is_taken_and_one_past_it_refused)
{
    const struct {
        const char *key;
        char *setting;
        std::size_t length;
        bool taken;
        const char *built_in;
    } cases[] = {
        {"Feed_server", Feed_server, 199, true, "http://127.0.0.1:8765"},
        {"Feed_server", Feed_server, 200, false, "http://127.0.0.1:8765"},
        {"Csv_help_page", Csv_help_page, 259, true, "http://127.0.0.1:8765/help/csv_format.html"},
        {"Csv_help_page", Csv_help_page, 260, false,
         "http://127.0.0.1:8765/help/csv_format.html"},
    };
    Testseam_Answer_popups(true);
    for (const auto &c : cases) {
        std::string value = "http://host.example/" + std::string(c.length - 20, 'p');
        SCOPED_TRACE(std::string(c.key) + " of " + std::to_string(value.size()) + " characters");
        std::string path = program.file("hosts-test.ini");
        std::string line = std::string(c.key) + "=" + value + "\n";
        bool feed_server = std::strcmp(c.key, "Feed_server") == 0;
        Write_file(path, feed_server ? line : "Feed_server=http://feed.example\n" + line);
        setenv("SKYRELL_HOSTS", path.c_str(), 1);
        Feed_server[0] = '\0';
        Csv_help_page[0] = '\0';
        Testseam_Clear_popups();
        Read_host_settings();
        auto popups = Testseam_Popups_shown();
        if (c.taken) {
            EXPECT_EQ(std::string(c.setting), value);
            EXPECT_TRUE(popups.empty());
        } else {
            EXPECT_STREQ(c.setting, c.built_in);
            ASSERT_EQ(popups.size(), 1u);
            std::string told = std::string(c.key) + " is " + std::to_string(c.length) +
                               " characters long, and holds at most " +
                               std::to_string(c.length - 1);
            EXPECT_NE(popups[0].text.find(told), std::string::npos) << popups[0].text;
        }
    }
    Testseam_Answer_popups(false);
}

// A damaged settings file is set aside under a dated name and the backup of the last save
// takes its place; without a usable backup the file is removed, so the shipped defaults are
// copied in, and the message says where the damaged file was kept.
TEST_F(Start_up_files, a_damaged_settings_file_is_set_aside_and_the_backup_restored)
{
    char saved_data[260];
    snprintf(saved_data, sizeof saved_data, "%s", Directory_data);
    Temp_dir data;
    snprintf(Directory_data, sizeof Directory_data, "%s", data.path().c_str());
    const std::string shipped = Read_file(Build_dir() / "data" / "setup.bin");
    const std::string good_backup = shipped;
    const struct {
        const char *what;
        std::string damaged;
        std::optional<std::string> backup;
        bool restored;
    } cases[] = {
        {"zero length, good backup", "", good_backup, true},
        {"cut short, good backup", shipped.substr(0, shipped.size() / 3), good_backup, true},
        {"random bytes, no backup", "\x13\x88garbage\xff\x00", std::nullopt, false},
        {"trailing garbage, damaged backup", shipped + "xx", std::string("SKYPSTAT"), false},
    };
    const std::time_t moment = 1797547200;        // a fixed moment names the kept file
    Utility_Set_clock(moment);
    char stamp[40];
    std::tm local = *std::localtime(&moment);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    Testseam_Answer_popups(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto &entry : fs::directory_iterator(data.path()))
            fs::remove(entry.path());
        fs::path setup = data.path() / "setup.bin";
        fs::path backup = data.path() / (std::string("setup.bin") + Panelstate_backup_suffix);
        fs::path kept = data.path() / (std::string("setup.bin.damaged-") + stamp);
        Write_file(setup, c.damaged);
        if (c.backup)
            Write_file(backup, *c.backup);
        Testseam_Clear_popups();

        Recover_damaged_settings();

        EXPECT_EQ(Read_file(kept), c.damaged) << "set aside byte for byte";
        EXPECT_EQ(fs::exists(setup), c.restored);
        if (c.restored) {
            EXPECT_EQ(Read_file(setup), good_backup);
        }
        auto popups = Testseam_Popups_shown();
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].title, "Settings Restored");
        EXPECT_NE(popups[0].text.find(kept.string()), std::string::npos) << popups[0].text;
        EXPECT_NE(popups[0].text.find(c.restored ? "restored from the backup"
                                                 : "default settings are used"),
                  std::string::npos)
            << popups[0].text;
    }
    // An intact or missing file is left alone, without a word.
    Testseam_Clear_popups();
    Recover_damaged_settings();
    Write_file(data.path() / "setup.bin", shipped);
    Recover_damaged_settings();
    EXPECT_EQ(Read_file(data.path() / "setup.bin"), shipped);
    EXPECT_TRUE(Testseam_Popups_shown().empty());
    Testseam_Answer_popups(false);
    Utility_Set_clock(std::nullopt);
    snprintf(Directory_data, sizeof Directory_data, "%s", saved_data);
}

TEST_F(Start_up_files, the_brand_defaults_are_formed_from_the_hosts_and_touch_nothing_else)
{
    snprintf(Feed_server, sizeof Feed_server, "%s", "http://feed.example");
    snprintf(Maker_store_server, sizeof Maker_store_server, "%s", "http://store.example");
    snprintf(Maker_home_server, sizeof Maker_home_server, "%s", "http://home.example");
    Reset_branding_state();
    BrandData.text_color = 0x123456;
    snprintf(BrandData.linkicon_page, sizeof BrandData.linkicon_page, "%s", "http://icon");
    snprintf(BrandData.file_version, sizeof BrandData.file_version, "%s", "7");

    Initialize_brand_links();
    const BrandSettings &b = BrandData;
    EXPECT_STREQ(b.url_base, "http://feed.example/");
    EXPECT_STREQ(b.url_faq, "http://feed.example/autoasp/velidor/SkyrellFAQ.asp");
    EXPECT_EQ(b.url_base_includeus, 1);
    EXPECT_EQ(std::string(b.topleftlogo_page).rfind("http://store.example/Skyrell/", 0), 0u)
        << b.topleftlogo_page;
    EXPECT_STREQ(b.topleftlogo_url, "http://home.example/");
    EXPECT_STREQ(b.banner_page, "http://store.example/Skyrell/banner.html");
    EXPECT_STREQ(b.toprightpane_page,
                 "http://feed.example/auto/velidor/CA/San_Francisco.html?PROMO=RIGHT");
    EXPECT_STREQ(b.upgrade_url, "http://feed.example/autoasp/downloads/upgrade.html");
    EXPECT_EQ(std::string(b.buy_button_url).rfind("http://home.example/", 0), 0u)
        << b.buy_button_url;
    EXPECT_STREQ(b.application_title, "Skyrell");
    EXPECT_EQ(b.dropdown_color, 0x000080);
    EXPECT_EQ(b.dropdown_text_color, 0xFFFFFF);

    EXPECT_EQ(b.text_color, 0x123456);
    EXPECT_STREQ(b.linkicon_page, "http://icon");
    EXPECT_STREQ(b.file_version, "7");
    EXPECT_EQ(b.bground_color, 0);
    EXPECT_STREQ(b.buy_button_text, "");
}

}  // namespace
