// Readers of one brand-file line, shared by the brand-file parser's files.
#pragma once

#include <cstddef>

// Each reader needs the line to begin with the key (no blanks before it) and leaves its
// output alone and answers false when that or the value fails.

// The word after the key: blanks skipped, then up to the next blank; cut to size - 1.
bool Scan_word(const char *line, const char *key, char *word, std::size_t size);
// A whole number after the key: decimal, hexadecimal after "0x", octal after a leading 0.
bool Scan_integer(const char *line, const char *key, int *value);
// '#' and a hexadecimal number after the key (a colour 0xRRGGBB).
bool Scan_colour(const char *line, const char *key, int *value);
// The line from the key's length on, blanks and the line end around it removed.
void Rest_of_line(const char *line, const char *key, char *text, std::size_t size);

// The right pane's page from the template value read on its line (Apply_right_pane_template
// leaves toprightpane_page alone when no page can be made).
void Apply_right_pane_template(const char *line, const char *value);
