// uir: binds the callback names of "menu.uir" to the program's functions.
//
// LoadPanel (userint) reads "menu.uir" from the program folder, builds the panel it is asked
// for, and resolves every callback name through the table given here. A name the table does
// not hold makes LoadPanel fail, like a malformed file does.
//
// Provides:
//   Uir_Set_callback_table, Uir_Find_callback; the reader of the file is uir_parse.
//
// Differences from the original platform:
//   - "menu.uir" is our own text format, read at each LoadPanel, not the original binary
//     resource; the numbers header is generated from it at build time;
//   - callbacks are bound by name through one table the program installs before its first
//     LoadPanel, where the original linked them by symbol name.
#pragma once

#include "platform/userint.h"

struct Uir_callback_binding {
    const char *name;
    CtrlCallbackPtr control;      // set exactly one of the three
    PanelCallbackPtr panel;
    MenuCallbackPtr menu;
};

void Uir_Set_callback_table(const Uir_callback_binding *table, int count);
const Uir_callback_binding *Uir_Find_callback(const char *name);
