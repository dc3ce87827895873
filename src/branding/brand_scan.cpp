// Readers of one brand-file line, the address test, and the right pane's page template.
#include "branding/brand_scan.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "branding/branding.h"
#include "feeds/feeds.h"
#include "platform/inet.h"
#include "platform/shell.h"
#include "platform/toolbox.h"
#include "shared/shared_state.h"

// The value of a key, or nullptr when the line does not begin with the key.
static const char *After_key(const char *line, const char *key)
{
    std::size_t length = std::strlen(key);
    return std::strncmp(line, key, length) == 0 ? line + length : nullptr;
}

bool Scan_word(const char *line, const char *key, char *word, std::size_t size)
{
    const char *value = After_key(line, key);
    if (value == nullptr)
        return false;
    while (std::isspace(static_cast<unsigned char>(*value)))
        value++;
    std::size_t length = 0;
    while (value[length] != '\0' && !std::isspace(static_cast<unsigned char>(value[length])))
        length++;
    if (length == 0)
        return false;
    std::string text(value, length);
    Copy_field(word, size, text.c_str());
    return true;
}

bool Scan_integer(const char *line, const char *key, int *value)
{
    const char *text = After_key(line, key);
    if (text == nullptr)
        return false;
    char *end = nullptr;
    long number = std::strtol(text, &end, 0);
    if (end == text)
        return false;
    // a number beyond an int is held at its limit rather than wrapped into another
    if (number > INT_MAX)
        number = INT_MAX;
    if (number < INT_MIN)
        number = INT_MIN;
    *value = static_cast<int>(number);
    return true;
}

bool Scan_colour(const char *line, const char *key, int *value)
{
    const char *text = After_key(line, key);
    if (text == nullptr || *text != '#')
        return false;
    text++;
    char *end = nullptr;
    unsigned long number = std::strtoul(text, &end, 16);
    if (end == text)
        return false;
    if (number > 0xFFFFFFFFul)
        number = 0xFFFFFFFFul;
    *value = static_cast<int>(static_cast<unsigned int>(number));
    return true;
}

void Rest_of_line(const char *line, const char *key, char *text, std::size_t size)
{
    std::size_t length = std::strlen(key);
    Copy_field(text, size, std::strlen(line) >= length ? line + length : "");
    RemoveSurroundingWhiteSpace(text);
}

// Up to nine pieces of the value between its '#' separators; a run of '#' is one separator
// and a missing piece is empty.
static void Split_template(const char *value, std::string pieces[9])
{
    int count = 0;
    const char *c = value;
    while (*c != '\0' && count < 9) {
        while (*c == '#')
            c++;
        const char *start = c;
        while (*c != '\0' && *c != '#')
            c++;
        if (c > start)
            pieces[count++] = std::string(start, c - start);
    }
}

// The composed page cut to its field, never inside a %XX escape.
static std::string Cut_page(std::string page)
{
    const std::size_t limit = sizeof BrandData.toprightpane_page - 1;
    if (page.size() <= limit)
        return page;
    page.resize(limit);
    std::size_t percent = page.rfind('%');
    if (percent != std::string::npos && percent + 2 >= page.size())
        page.resize(percent);
    return page;
}

// X#p#Y#q#Z becomes X, the state, Y, the city and Z; the location's values are
// percent-encoded, so a place name cannot change what the address points at.
void Apply_right_pane_template(const char *line, const char *value)
{
    std::string page;
    if (std::strchr(line, '#') == nullptr) {
        page = value;
    } else if (State[0] != '\0' && City[0] != '\0') {
        std::string pieces[9];
        Split_template(value, pieces);
        page = Cut_page(pieces[0] + Inet_Encode_value(State) + pieces[2] +
                        Inet_Encode_value(City) + pieces[4]);
    } else if (International[0] != '\0') {
        page = Inet_Build_url(Feed_server, "/auto/velidor/global/stations/%s.html?PROMO=RIGHT",
                              {International});
        if (page.size() >= sizeof BrandData.toprightpane_page)
            return;
    } else {
        return;
    }
    if (Shell_Is_web_address(page.c_str()))
        Copy_field(BrandData.toprightpane_page, sizeof BrandData.toprightpane_page,
                   page.c_str());
}
