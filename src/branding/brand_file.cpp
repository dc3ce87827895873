// The brand file "brand.txt" in the data folder: key=value lines, read in pieces of at most
// 199 characters, each piece handled as a line of its own.
//
//   # Brand preferences
//   File.version=2.31
//   File.application.title=Skyrell
//   Global.url.base=http://host/
//   Global.include.toprightpane=http://host/auto/velidor/#STATE#/#CITY#.html?PROMO=RIGHT
//   Global.color.bgroundcolor=#D6E3F0
//   Global.advertisement.buybuttontext=Get Skyrell Plus
//
// A key counts wherever it stands in the line; a value is read only when the line begins
// with its key. The file comes over plain HTTP, so an address it gives is taken only when it
// is an absolute http or https address: anything else ("file:", "javascript:", a bare path)
// counts as if the key were not there.
#include "branding/branding.h"

#include <cstdio>
#include <cstring>

#include "branding/brand_scan.h"
#include "feeds/feeds.h"
#include "platform/shell.h"
#include "platform/toolbox.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

namespace {

enum class Value {
    none,          // the key ends the chain, nothing is read
    word,          // one word into a text field
    address,       // one word that must be a web address
    integer,
    colour,        // "#RRGGBB"
    title,         // the rest of the line, applied to the window at once
    buy_text,      // the rest of the line, applied to the buy button at once
    right_pane,    // an address that is a template of the location
    link_icon,     // an address, and the brand-icon pane loads it at once
};

struct Brand_key {
    const char *key;
    bool needs_http;   // the line must hold "http://" for the key to count
    Value value;
    char *text;        // word, address, title and buy-text fields
    std::size_t size;
    int *number;       // integer and colour fields
};

BrandSettings &B = BrandData;

#define TEXT(field) B.field, sizeof B.field, nullptr
#define NUMBER(field) nullptr, 0, &B.field
#define NOTHING nullptr, 0, nullptr

// The chain, in the order its keys are tried: the first key present takes the line.
const Brand_key Brand_keys[] = {
    {"Global.url.FAQ=", true, Value::address, TEXT(url_faq)},
    {"Global.url.base.includeus=", true, Value::integer, NUMBER(url_base_includeus)},
    {"Global.include.topleftlogo=", true, Value::address, TEXT(topleftlogo_page)},
    {"Global.url.topleftlogo=", true, Value::address, TEXT(topleftlogo_url)},
    {"Global.url.update=", true, Value::none, NOTHING},
    {"Global.include.topad=", true, Value::none, NOTHING},
    {"Global.include.toprightpane=", true, Value::right_pane, NOTHING},
    {"Global.ico.linkicon=", true, Value::link_icon, TEXT(linkicon_page)},
    {"Global.color.bgroundcolor=", false, Value::colour, NUMBER(bground_color)},
    {"Global.color.fgroundcolor=", false, Value::colour, NUMBER(fground_color)},
    {"Global.font.creditstextcolor=", false, Value::colour, NUMBER(credits_text_color)},
    {"Global.color.dialcolor=", false, Value::colour, NUMBER(dial_color)},
    {"Global.color.dialbackground=", false, Value::colour, NUMBER(dial_background)},
    {"Global.color.thermometer=", false, Value::colour, NUMBER(thermometer_color)},
    {"Global.color.dropdowncolor=", false, Value::colour, NUMBER(dropdown_color)},
    {"Global.color.dropdowntext=", false, Value::colour, NUMBER(dropdown_text_color)},
    {"Global.image.bgroundliveimage=", false, Value::word, TEXT(bground_live_image)},
    {"Global.image.bgroundforeimage=", false, Value::word, TEXT(bground_fore_image)},
    {"File.application.title=", false, Value::title, TEXT(application_title)},
    {"Global.font.textcolor=", false, Value::colour, NUMBER(text_color)},
    {"Global.color.dialneedle=", false, Value::colour, NUMBER(dial_needle_color)},
    {"Global.font.texttype=", false, Value::word, TEXT(text_font)},
    {"Global.font.titlecolor=", false, Value::colour, NUMBER(title_color)},
    {"Global.font.titletype=", false, Value::word, TEXT(title_font)},
    {"Global.image.conditioniconbase=", true, Value::address, TEXT(condition_icon_base)},
    {"Global.advertisement.buybuttontext=", false, Value::buy_text, TEXT(buy_button_text)},
    {"Global.advertisement.buybuttonurl=", true, Value::address, TEXT(buy_button_url)},
};

#undef TEXT
#undef NUMBER
#undef NOTHING

void Apply_title()
{
    SetPanelAttribute(PanelMenu, ATTR_TITLE, B.application_title);
    char about[220];
    std::snprintf(about, sizeof about, "About %s", B.application_title);
    SetMenuBarAttribute(GetPanelMenuBar(PanelMenu), Menu_about_item, ATTR_ITEM_NAME, about);
}

// The buy button shows while its text is not empty; a line end alone counts as text, so the
// key with nothing after it shows a button without a label.
void Apply_buy_text(const char *line, const char *key)
{
    Copy_field(B.buy_button_text, sizeof B.buy_button_text, line + std::strlen(key));
    int shown = B.buy_button_text[0] != '\0' ? 1 : 0;
    SetCtrlAttribute(PanelLive, Live_buy_display, ATTR_VISIBLE, shown);
    SetCtrlAttribute(PanelLive, Live_buy_display, ATTR_BUTTON_ACCEPTED_881, 0);
    if (shown) {
        RemoveSurroundingWhiteSpace(B.buy_button_text);
        SetCtrlAttribute(PanelLive, Live_buy_display, ATTR_LABEL_TEXT, B.buy_button_text);
    }
}

// An address key's value. false: the value was read and is no web address, so the key
// counts as absent; a value that cannot be read leaves the field and still takes the line.
bool Take_address(const Brand_key &k, const char *line)
{
    char word[200];
    if (!Scan_word(line, k.key, word, sizeof word))
        return true;
    if (!Shell_Is_web_address(word))
        return false;
    if (k.value == Value::right_pane) {
        Apply_right_pane_template(line, word);
    } else {
        Copy_field(k.text, k.size, word);
        if (k.value == Value::link_icon)
            Update_brandicon();
    }
    return true;
}

// true when the key takes the line (the chain stops there).
bool Take_line(const Brand_key &k, const char *line)
{
    if (std::strstr(line, k.key) == nullptr)
        return false;
    if (k.needs_http && std::strstr(line, "http://") == nullptr)
        return false;
    char word[200];
    switch (k.value) {
    case Value::none:
        break;
    case Value::word:
        if (Scan_word(line, k.key, word, sizeof word))
            Copy_field(k.text, k.size, word);
        break;
    case Value::address:
    case Value::right_pane:
    case Value::link_icon:
        return Take_address(k, line);
    case Value::integer:
        Scan_integer(line, k.key, k.number);
        break;
    case Value::colour:
        Scan_colour(line, k.key, k.number);
        break;
    case Value::title:
        Rest_of_line(line, k.key, k.text, k.size);
        Apply_title();
        break;
    case Value::buy_text:
        Apply_buy_text(line, k.key);
        break;
    }
    return true;
}

// The version test: false when the line names the version applied last, and the file is
// not read on. A line that begins with '#' is not tested.
bool New_version(const char *line)
{
    if (line[0] == '#' || std::strstr(line, "File.version=") == nullptr)
        return true;
    Scan_word(line, "File.version=", B.file_version, sizeof B.file_version);
    if (std::strcmp(B.file_version, Brand_version) == 0)
        return false;
    Copy_field(Brand_version, sizeof Brand_version, B.file_version);
    return true;
}

void Take_base_address(const char *line)
{
    if (std::strstr(line, "Global.url.base=") == nullptr || std::strstr(line, "http://") == nullptr)
        return;
    char word[200];
    if (Scan_word(line, "Global.url.base=", word, sizeof word) && Shell_Is_web_address(word))
        Copy_field(B.url_base, sizeof B.url_base, word);
}

}  // namespace

int Process_branding_data()
{
    char path[300];
    std::snprintf(path, sizeof path, "%s/brand.txt", Directory_data);
    FILE *file = std::fopen(path, "r");
    if (file != nullptr) {
        char line[200];
        while (std::fgets(line, sizeof line, file) != nullptr) {
            if (!New_version(line)) {
                // the same brand as last time: its panes are already loaded
                std::fclose(file);
                return 0;
            }
            Take_base_address(line);
            for (const Brand_key &k : Brand_keys)
                if (Take_line(k, line))
                    break;
        }
        std::fclose(file);
    }
    Update_header_webpages();
    return 0;
}
