// toolbox: small helpers the program takes from the original platform's toolbox: strings,
// nearest colour, rounding, assertions and lists. The tray and the registry live in their own
// modules (systray.h, registry.h).
//
// Provides:
//   strings    RemoveSurroundingWhiteSpace, StringLowerCase
//   numbers    FindClosestColorInTable, RoundToNextMultiple
//   checks     DoAssert
//   lists      ListCreate, ListInsertItem, ListGetItem, ListNumItems, ListFindItem, ListDispose
//
// Differences from the original toolbox:
//   - white space and case follow the C locale (ASCII); bytes of UTF-8 text above 0x7F are
//     left as they are;
//   - DoAssert ends the process with _Exit(EXIT_FAILURE) right after the box is dismissed, so
//     no destructor or exit handler runs (the program is in a state it cannot trust); under
//     the test seam the box is recorded or logged instead of shown, as every popup is;
//   - a list takes a null handle everywhere and does nothing with it; ListFindItem compares
//     the items' bytes (lists of pointers or plain records) and always searches from the front;
//     items are inserted at END_OF_LIST or before a 1-based position, nothing else.
#pragma once

#include <cstddef>

// ---- strings (in place; null is ignored)
void RemoveSurroundingWhiteSpace(char *text);    // leading and trailing, line ends included
void StringLowerCase(char *text);

// ---- numbers
// Index of the table colour nearest to colour (0x00RRGGBB), with the distance
//   3 (dR^2 + dG^2 + dB^2) + (dG - dR)^2 + (dB - dR)^2 + (dB - dG)^2.
// The first of equally near entries wins; an exact match ends the search. -1 for an empty table.
int FindClosestColorInTable(int colour, const int *table, int count);
// The smallest multiple of multiple that is >= value (value itself when multiple <= 0).
int RoundToNextMultiple(int value, int multiple);

// ---- checks
// When condition is 0: a modal "Assert" box naming the line, the file and the message (or
// "Programming error detected." when message is null or empty), then the program ends.
void DoAssert(int condition, int line, const char *file, const char *message);

// ---- lists: an ordered sequence of fixed-size items, copied in and out by value
struct Toolbox_list;
using ListType = Toolbox_list *;
constexpr int END_OF_LIST = 0;                   // ListInsertItem / ListGetItem: the last place

ListType ListCreate(std::size_t itemSize);       // nullptr when itemSize is 0
void ListDispose(ListType list);                 // frees the list, not what items point to
int ListNumItems(ListType list);
// Copies itemSize bytes from item to the end (END_OF_LIST) or before the 1-based position
// (1 to count + 1). 1 when inserted, 0 when the position or the arguments are bad.
int ListInsertItem(ListType list, const void *item, int position);
// Copies the item at the 1-based position (END_OF_LIST: the last) into item. 1 or 0.
int ListGetItem(ListType list, void *item, int position);
// 1-based position of the first item whose bytes equal *item; 0 when absent.
int ListFindItem(ListType list, const void *item);
