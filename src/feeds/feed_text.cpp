// Small text helpers of the feed parsers: the lenient number reader, the bounded copy into a
// fixed-size field, the missing-value mark.
#include "feeds/feeds.h"
#include "feeds/metar_parse.h"

#include "platform/toolbox.h"

#include <cfloat>
#include <charconv>
#include <cstdlib>
#include <cstring>

bool Is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool Is_digit(char c) { return c >= '0' && c <= '9'; }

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

const char *Skip_blanks(const char *text)
{
    while (Is_blank(*text))
        text++;
    return text;
}

const char *Decimal_end(const char *text)
{
    const char *p = text;
    if (*p == '+' || *p == '-')
        p++;
    int digits = 0;
    for (; Is_digit(*p); p++)
        digits++;
    if (*p == '.')
        for (p++; Is_digit(*p); p++)
            digits++;
    return digits ? p : nullptr;
}

// The nearest double to a decimal text already checked to be one; the same whatever the
// process's locale says a decimal point is.
double Decimal_value(const char *first, const char *last)
{
    bool negative = first < last && *first == '-';
    if (first < last && (*first == '+' || *first == '-'))
        first++;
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
// (a lone "-", "N/A", "nan", "0x1F" past its 0) gives what was read so far, or 0.
double Read_number(const char *text)
{
    const char *start = Skip_blanks(text);
    const char *end = Decimal_end(start);
    return end ? Decimal_value(start, end) : 0.0;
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

void Copy_trimmed(char *field, std::size_t size, const char *text)
{
    char buffer[Feed_line_size];
    Copy_field(buffer, sizeof buffer, text);
    RemoveSurroundingWhiteSpace(buffer);
    Copy_field(field, size, buffer);
}

void Trimmed_rest(const char *line, std::size_t key_length, char *field, std::size_t size)
{
    char trimmed[Feed_line_size];
    Copy_trimmed(trimmed, sizeof trimmed, line);
    Copy_field(field, size, std::strlen(trimmed) > key_length ? trimmed + key_length : "");
}

bool Has_missing_mark(const char *text)
{
    // "N/A" or "NA": an N followed by a slash and an A, or by an A
    for (const char *n = std::strchr(text, 'N'); n; n = std::strchr(n + 1, 'N'))
        if (n[1] == 'A' || (n[1] == '/' && n[2] == 'A'))
            return true;
    return false;
}
