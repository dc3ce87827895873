// What start-up reads from the program folder before any panel is shown: the sponsor code,
// the host settings, and the built-in brand settings formed from those hosts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "app/app.h"
#include "branding/branding.h"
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
               "no equals sign here\n"
               "Csv_help_page=http://help.example/csv.html\n");
    // The program folder's own file is ignored once another is named.
    Write_file(program.path() / "data" / "hosts.ini", "Feed_server=http://wrong.example\n");
    setenv("SKYRELL_HOSTS", program.file("hosts.ini").c_str(), 1);
    Read_host_settings();
    EXPECT_STREQ(Feed_server, "http://feed.example:81");
    EXPECT_STREQ(Map_server, "http://maps.example");
    EXPECT_STREQ(Csv_help_page, "http://help.example/csv.html");
    EXPECT_STREQ(Radar_server, "http://kept.example") << "not in the file: kept";

    unsetenv("SKYRELL_HOSTS");
    Read_host_settings();
    EXPECT_STREQ(Feed_server, "http://wrong.example") << "no file named: the program folder's";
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
