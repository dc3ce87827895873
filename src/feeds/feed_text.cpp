// Small text helpers of the feed parsers: the lenient number reader, the bounded copy into a
// fixed-size field, the missing-value mark.
#include "feeds/feeds.h"
#include "feeds/metar_parse.h"

#include "platform/toolbox.h"

#include <cfloat>
#include <charconv>
#include <cstdlib>
#include <cstring>

int Hex_digit(char c)
{
    if (Is_digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Powers of ten that a double holds exactly: a whole number of at most 15 digits divided by
// one of them is the nearest double to the decimal text those digits spell.
static const double Powers_of_ten[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The nearest double to a decimal text already checked to be one; the same whatever the
// process's locale says a decimal point is.
double Decimal_value(const char *first, const char *last)
{
    bool negative = first < last && *first == '-';
    if (first < last && (*first == '+' || *first == '-'))
        first++;
    // The usual value ("29.92", "-5"): at most 15 digits and no exponent make a whole number
    // and a power of ten that a double holds exactly, and one division of the two rounds to
    // the nearest double, as the full reading below does.
    long long whole = 0;
    int digits = 0, decimals = -1;
    const char *p = first;
    for (; p < last && digits <= 15; p++) {
        if (Is_digit(*p)) {
            whole = whole * 10 + (*p - '0');
            digits++;
            if (decimals >= 0)
                decimals++;
        } else if (*p == '.' && decimals < 0) {
            decimals = 0;
        } else {
            break;
        }
    }
    if (p == last && digits <= 15) {
        double value = static_cast<double>(whole) / Powers_of_ten[decimals < 0 ? 0 : decimals];
        return negative ? -value : value;
    }
    double value = 0.0;
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // "1e999" is as large as a double goes, "1e-999" is 0
        const char *e = first;
        while (e < last && *e != 'e' && *e != 'E')
            e++;
        value = (e + 1 < last && e[1] == '-') ? 0.0 : DBL_MAX;
    }
    return negative ? -value : value;
}

// Feed values read the way the service writes them: "71.1", "-5", "+1", "29.92". Reading
// stops at the first character that cannot continue the number; a text without a number
// (a lone "-", "N/A", "nan", "0x1F" past its 0) gives what was read so far, or 0. The usual
// value is read in one pass; one of more than 15 digits goes through the full reading.
double Read_number(const char *text)
{
    const char *start = Skip_blanks(text);
    const char *p = start;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        p++;
    long long whole = 0;
    int digits = 0, decimals = 0;
    for (; Is_digit(*p); p++, digits++)
        whole = digits < 16 ? whole * 10 + (*p - '0') : whole;
    if (*p == '.')
        for (p++; Is_digit(*p); p++, digits++, decimals++)
            whole = digits < 16 ? whole * 10 + (*p - '0') : whole;
    if (digits == 0)
        return 0.0;
    if (digits > 15)
        return Decimal_value(start, p);
    double value = static_cast<double>(whole) / Powers_of_ten[decimals];
    return negative ? -value : value;
}

float To_float(double value)
{
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}

long long Read_whole_number(const char *text)
{
    const char *p = Skip_blanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    constexpr long long limit = 1LL << 53;      // far beyond any date the clock can show
    long long value = 0;
    while (Is_digit(*p)) {
        if (value < limit)
            value = value * 10 + (*p - '0');
        p++;
    }
    if (value > limit)
        value = limit;
    return negative ? -value : value;
}

bool Copy_field(char *field, std::size_t size, const char *text)
{
    if (size == 0)
        return false;
    std::size_t length = std::strlen(text);
    bool whole = length < size;
    if (!whole)
        length = size - 1;
    std::memmove(field, text, length);
    field[length] = '\0';
    return whole;
}

// The text without its surrounding white space, as RemoveSurroundingWhiteSpace leaves it,
// looked at as the 200-byte line buffer would hold it: no copy is made to find it.
static void Trimmed_span(const char *text, const char **first, std::size_t *length)
{
    const char *start = text;
    std::size_t size = std::strlen(text);
    if (size > Feed_line_size - 1)
        size = Feed_line_size - 1;
    const char *end = start + size;
    while (start < end && Is_blank(*start))
        start++;
    while (end > start && Is_blank(end[-1]))
        end--;
    *first = start;
    *length = static_cast<std::size_t>(end - start);
}

static void Copy_span(char *field, std::size_t size, const char *text, std::size_t length)
{
    if (size == 0)
        return;
    if (length > size - 1)
        length = size - 1;
    std::memmove(field, text, length);
    field[length] = '\0';
}

void Copy_trimmed(char *field, std::size_t size, const char *text)
{
    const char *first;
    std::size_t length;
    Trimmed_span(text, &first, &length);
    Copy_span(field, size, first, length);
}

void Trimmed_rest(const char *line, std::size_t key_length, char *field, std::size_t size)
{
    const char *first;
    std::size_t length;
    Trimmed_span(line, &first, &length);
    if (length > key_length)
        Copy_span(field, size, first + key_length, length - key_length);
    else
        Copy_span(field, size, "", 0);
}

bool Has_missing_mark(const char *text)
{
    // "N/A" or "NA": an N followed by a slash and an A, or by an A
    for (const char *n = std::strchr(text, 'N'); n; n = std::strchr(n + 1, 'N'))
        if (n[1] == 'A' || (n[1] == '/' && n[2] == 'A'))
            return true;
    return false;
}
