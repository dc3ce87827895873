// The brand-file parser: single lines against their effect, the version test, the right
// pane's template, the title and the buy button, lines longer than a piece.
#include "branding_fixture.h"

#include <functional>

namespace {

// The tests below write a small brand file, have it processed and read the fields of BrandData or
// the window afterwards. Most cases start from reset state with the built-in links in place, so an
// unchanged field shows its default. What carries over between two files is the version applied
// last and the values already set, and several tests build on that. Colour_text turns a colour
// into six upper-case hexadecimal digits with leading zeros, so that colours can share one table
// of strings with the other fields.
std::string Colour_text(int colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(colour));
    return text;
}

TEST_F(Branding_test, single_lines_set_their_field_or_leave_it)
{
    const std::string long_word(120, 'f');
    struct Case {
        const char *why;
        std::string line;
        // The field is read through a function because its value is wanted after the line has been
        // processed, not when the table is built.
        std::function<std::string()> field;
        std::string expected;
    } cases[] = {
        {"an address key", "Global.url.FAQ=http://b.test/faq.html\n",
         [] { return std::string(BrandData.url_faq); }, "http://b.test/faq.html"},
        {"https is a web address too", "Global.url.FAQ=https://b.test/faq http://\n",
         [] { return std::string(BrandData.url_faq); }, "https://b.test/faq"},
        {"blanks before the value are skipped, the word ends at a blank",
         "Global.include.topleftlogo=  http://b.test/logo.html trailing words\n",
         [] { return std::string(BrandData.topleftlogo_page); }, "http://b.test/logo.html"},
        {"an address key without http:// is absent",
         "Global.include.topleftlogo=https://b.test/logo.html\n",
         [] { return std::string(BrandData.topleftlogo_page); }, "http://store.test/Skyrell/logo.html"},
        {"a file: address is refused", "Global.url.FAQ=file:///etc/passwd?http://x\n",
         [] { return std::string(BrandData.url_faq); },
         "http://feed.test/autoasp/velidor/SkyrellFAQ.asp"},
        {"a javascript: address is refused",
         "Global.advertisement.buybuttonurl=javascript:alert(1)//http://\n",
         [] { return std::string(BrandData.buy_button_url); }, "http://home.test/Skyrell/buy.html"},
        {"an address without a host is refused", "Global.url.topleftlogo=http:///x\n",
         [] { return std::string(BrandData.topleftlogo_url); }, "http://home.test/"},
        {"the base address", "Global.url.base=http://b.test/base/\n",
         [] { return std::string(BrandData.url_base); }, "http://b.test/base/"},
        {"a base that is no web address", "Global.url.base=file:///tmp/ http://\n",
         [] { return std::string(BrandData.url_base); }, "http://feed.test/"},
        {"the update address is ignored", "Global.url.update=http://b.test/up.html\n",
         [] { return std::string(BrandData.upgrade_url); },
         "http://feed.test/autoasp/downloads/upgrade.html"},
        {"includeus without http:// is ignored", "Global.url.base.includeus=0\n",
         [] { return std::to_string(BrandData.url_base_includeus); }, "1"},
        {"includeus with http:// after the value", "Global.url.base.includeus=0 http://\n",
         [] { return std::to_string(BrandData.url_base_includeus); }, "0"},
        {"includeus in hexadecimal", "Global.url.base.includeus=0x10 http://\n",
         [] { return std::to_string(BrandData.url_base_includeus); }, "16"},
        {"includeus in octal", "Global.url.base.includeus=010 http://\n",
         [] { return std::to_string(BrandData.url_base_includeus); }, "8"},
        {"a colour", "Global.color.bgroundcolor=#D6E3F0\n",
         [] { return Colour_text(BrandData.bground_color); }, "D6E3F0"},
        {"a colour without '#' is unreadable", "Global.color.dropdowncolor=FFFFFF\n",
         [] { return Colour_text(BrandData.dropdown_color); }, "000080"},
        {"a colour line that begins with '#' is unreadable",
         "#Global.font.textcolor=#123456\n",
         [] { return Colour_text(BrandData.text_color); }, "000000"},
        {"a key that takes the line ends the chain",
         "#Global.color.bgroundcolor=#111111 Global.color.dialneedle=#222222\n",
         [] { return Colour_text(BrandData.dial_needle_color); }, "000000"},
        {"the first key of the chain wins",
         "Global.url.topleftlogo=http://b.test/ Global.color.bgroundcolor=#333333\n",
         [] { return Colour_text(BrandData.bground_color); }, "000000"},
        {"an image word is kept as read", "Global.image.bgroundliveimage=live.gif\n",
         [] { return std::string(BrandData.bground_live_image); }, "live.gif"},
        {"a font name is cut to 79 characters", "Global.font.titletype=" + long_word + "\n",
         [] { return std::string(BrandData.title_font); }, long_word.substr(0, 79)},
        {"a key that is not at the line start counts but cannot be read",
         "x Global.font.texttype=Serif\n", [] { return std::string(BrandData.text_font); }, ""},
        {"the link icon", "Global.ico.linkicon=http://b.test/icon.html\n",
         [] { return std::string(BrandData.linkicon_page); }, "http://b.test/icon.html"},
        {"keys are case-sensitive", "global.url.faq=http://b.test/faq.html\n",
         [] { return std::string(BrandData.url_faq); },
         "http://feed.test/autoasp/velidor/SkyrellFAQ.asp"},
    };
    // State is reset for each case, so a refused line shows the built-in value and not the one set
    // by the case before. Keys are tried in a fixed order and the first one found takes the line,
    // even if its value cannot be read: with two colours on one line, the needle stays 000000.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Reset_branding_state();
        Initialize_brand_links();
        Process(c.line);
        EXPECT_EQ(c.field(), c.expected);
    }
}

TEST_F(Branding_test, title_goes_to_the_window_and_the_about_item)
{
    Process("File.application.title=   Bay Weather  \r\n");
    EXPECT_STREQ(BrandData.application_title, "Bay Weather");
    EXPECT_EQ(Window_title(), "Bay Weather");
    EXPECT_EQ(About_item(), "About Bay Weather");

    // the text is taken from the key's length on, wherever the key stands
    Brand_version[0] = '\0';
    // The text begins 23 characters into the line, the length of the key with its '='. The leading
    // '#' shifts everything by one, so position 23 holds the '=' and the title becomes "=Other".
    Process("#File.application.title=Other\n");
    EXPECT_STREQ(BrandData.application_title, "=Other");
}

TEST_F(Branding_test, buy_button_shows_for_any_text_and_hides_without_one)
{
    Process("Global.advertisement.buybuttontext=  Get Skyrell Plus \n");
    EXPECT_EQ(Buy_visible(), 1);
    EXPECT_EQ(Buy_label(), "Get Skyrell Plus");
    EXPECT_STREQ(BrandData.buy_button_text, "Get Skyrell Plus");

    // a line end alone is text: the button shows, without a label
    Process("Global.advertisement.buybuttontext=\n");
    // What follows the key is one line end. That counts as text for showing the button, and
    // trimming it then leaves an empty label.
    EXPECT_EQ(Buy_visible(), 1);
    EXPECT_EQ(Buy_label(), "");

    // the key as the file's last line, without a line end: hidden, the label stays
    Process("Global.advertisement.buybuttontext=Keep\nGlobal.advertisement.buybuttontext=");
    // Nothing at all follows the last key, so the button is hidden. The label is not touched in
    // that case and still shows what the line before it set.
    EXPECT_EQ(Buy_visible(), 0);
    EXPECT_EQ(Buy_label(), "Keep");
}

// Lines are applied from top to bottom as they are read, so the version line guards what comes
// after it. The files below follow on from one another, with Brand_version carried from one to the
// next.
TEST_F(Branding_test, version_test_stops_at_the_version_applied_last)
{
    const std::string first = "File.version=2.31\nFile.application.title=First\n";
    Process(first);
    EXPECT_STREQ(Brand_version, "2.31");
    EXPECT_STREQ(BrandData.application_title, "First");

    // the same version again: nothing after the version line is applied
    Process("File.version=2.31\nFile.application.title=Second\n");
    EXPECT_STREQ(BrandData.application_title, "First");

    // lines before the version line are applied all the same
    Process("File.application.title=Before\nFile.version=2.31\nFile.application.title=After\n");
    EXPECT_STREQ(BrandData.application_title, "Before");

    // an older version is another version: applied
    Process("File.version=2.30\nFile.application.title=Older\n");
    EXPECT_STREQ(BrandData.application_title, "Older");
    EXPECT_STREQ(Brand_version, "2.30");

    // a commented version line is not tested
    Process("#File.version=2.30\nFile.application.title=Commented\n");
    // The commented line repeats 2.30, the version applied just before. Without the '#' it would
    // have matched and the title would have stayed "Older".
    EXPECT_STREQ(BrandData.application_title, "Commented");
}

TEST_F(Branding_test, an_empty_version_in_the_first_file_stops_at_once)
{
    // No version has been applied yet, so Brand_version is empty and the empty value counts as the
    // same version; the title line below it is not reached.
    Process("File.version=\nFile.application.title=Never\n");
    EXPECT_STREQ(BrandData.application_title, "Skyrell");
}

TEST_F(Branding_test, right_pane_template_takes_the_location_encoded)
{
    // The '#' signs cut the template into five pieces. The second and fourth, STATE and CITY, give
    // way to the current location and the other three are kept as they stand.
    const std::string line =
        "Global.include.toprightpane=http://b.test/auto/velidor/#STATE#/#CITY#.html?PROMO=RIGHT\n";
    struct Case {
        const char *why, *state, *city, *international;
        const char *expected;
    } cases[] = {
        {"state and city", "CA", "San_Francisco", "72494",
         "http://b.test/auto/velidor/CA/San_Francisco.html?PROMO=RIGHT"},
        {"a place name cannot add to the address", "C/A", "A&b=c d?x#y", "",
         "http://b.test/auto/velidor/C%2FA/A%26b%3Dc%20d%3Fx%23y.html?PROMO=RIGHT"},
        {"no state: the international station", "", "London", "03 772",
         "http://feed.test/auto/velidor/global/stations/03%20772.html?PROMO=RIGHT"},
        {"no location at all: unchanged", "", "", "",
         "http://feed.test/auto/velidor/CA/San_Francisco.html?PROMO=RIGHT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The location is set after the reset and before the line is processed, because the
        // template is filled at that moment. State decides first: the first case has an
        // international station too, and it is not used.
        Reset_branding_state();
        Initialize_brand_links();
        SET_TEXT(State, c.state);
        SET_TEXT(City, c.city);
        SET_TEXT(International, c.international);
        Process(line);
        EXPECT_STREQ(BrandData.toprightpane_page, c.expected);
    }
}

TEST_F(Branding_test, right_pane_without_a_template_and_with_hostile_values)
{
    // A location is set although this address has no '#': without a template the page is taken as
    // written and nothing is added to it.
    SET_TEXT(State, "CA");
    SET_TEXT(City, "Oakland");
    Process("Global.include.toprightpane=http://b.test/right.html\n");
    EXPECT_STREQ(BrandData.toprightpane_page, "http://b.test/right.html");

    // runs of '#' are one separator, and the second and fourth pieces are dropped
    Brand_version[0] = '\0';
    Process("Global.include.toprightpane=http://b.test/##s##/#c#.html\n");
    EXPECT_STREQ(BrandData.toprightpane_page, "http://b.test/CA/Oakland.html");

    for (const char *hostile : {"javascript:alert(1)#http://#x#", "file:///#S#/#C#?http://"}) {
        SCOPED_TRACE(hostile);
        Process(std::string("Global.include.toprightpane=") + hostile + "\n");
        EXPECT_STREQ(BrandData.toprightpane_page, "http://b.test/CA/Oakland.html");
    }

    // a page longer than its field is cut, never inside an escape
    SET_TEXT(City, std::string(60, ' '));
    // Before the city stand 77 characters: 14 for the host part, 60 for the p's, two for CA and
    // one slash. Sixty blanks encode to 180 more, 257 in all. Of the 199 allowed, 122 are left for
    // the city, which is 40 whole escapes and two characters over, too few for another.
    Process("Global.include.toprightpane=http://b.test/" + std::string(60, 'p') + "#s#/#c#\n");
    std::string page = BrandData.toprightpane_page;
    EXPECT_LE(page.size(), 199u);
    EXPECT_EQ(page.substr(page.size() - 3), "%20");
}

TEST_F(Branding_test, long_lines_are_read_in_pieces_of_199_characters)
{
    // the second piece of the first line begins with a key and counts as a line
    Process(std::string(199, 'x') + "File.application.title=Piece\n");
    // The 199 x's fill the first piece exactly, so the key stands at the very start of the second
    // one.
    EXPECT_STREQ(BrandData.application_title, "Piece");

    // a title longer than a piece keeps what its piece holds
    Process("File.application.title=" + std::string(300, 't') + "\n");
    // The key with its '=' takes 23 of the 199 characters, which leaves 176 for the title. The
    // other 124 come in the next piece, which holds no key and changes nothing.
    EXPECT_EQ(std::string(BrandData.application_title), std::string(199 - 23, 't'));
}

TEST_F(Branding_test, no_brand_file_keeps_the_defaults)
{
    // The processing is called directly, without the helper that supplies a brand file, so there
    // is none to read.
    Process_branding_data();
    EXPECT_STREQ(BrandData.application_title, "Skyrell");
    EXPECT_STREQ(BrandData.url_base, "http://feed.test/");
    EXPECT_EQ(Buy_visible(), 0);
}

}  // namespace
