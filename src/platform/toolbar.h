// toolbar: a row of icon buttons under a panel's menu bar that run menu-bar items.
//
// Provides:
//   Toolbar_New, Toolbar_InsertItem, Toolbar_Display, Toolbar_Discard
//
// Differences from the original platform:
//   - a QToolBar in the top tool-bar area of the panel's window, fixed in place, so it sits
//     under the menu bar whatever top and left are given (they are accepted and ignored, as
//     are the two colour-conforming switches: Qt draws icons in the desktop's style);
//   - items are command buttons and separators only. A button runs the callback of its
//     menu-bar item (TOOLBAR_CALLBACK_MENU_ITEM) or nothing (TOOLBAR_CALLBACK_NONE); other
//     callback kinds are refused, and the callback pointer and data are kept for the
//     original call's shape only;
//   - a button whose image cannot be read shows its description as text instead; the
//     description is also its tooltip and its accessible name;
//   - the toolbar is a child of the panel's window: discarding the panel removes it, and
//     every later call on its handle answers TOOLBAR_invalid_handle.
#pragma once

#include "platform/userint.h"

// ---- item kinds and callback kinds
constexpr int TOOLBAR_ITEM_SEPARATOR = 0;
constexpr int TOOLBAR_ITEM_BUTTON = 1;
constexpr int TOOLBAR_CALLBACK_MENU_ITEM = 1;   // runs the menu-bar item given
constexpr int TOOLBAR_CALLBACK_NONE = 2;
constexpr int TOOLBAR_END = 0;                  // position: append

// ---- result codes
constexpr int TOOLBAR_no_error = 0;
constexpr int TOOLBAR_invalid_handle = -1;      // unknown toolbar, or its panel is gone
constexpr int TOOLBAR_not_top_level = -2;       // the panel has no window of its own
constexpr int TOOLBAR_bad_argument = -3;        // unknown item or callback kind, bad position

// *toolbar > 0 on success. menuBar is the panel's menu bar (GetPanelMenuBar).
int Toolbar_New(int panel, int menuBar, const char *title, int top, int left,
                int conformBitmapColors, int conformToSystemColors, int *toolbar);
// position: 1-based place to insert before, or TOOLBAR_END to append.
int Toolbar_InsertItem(int toolbar, int position, int itemType, int active,
                       const char *description, int callbackType, int menuItem,
                       CtrlCallbackPtr callbackFunction, void *callbackData,
                       const char *imageFile);
int Toolbar_Display(int toolbar);
int Toolbar_Discard(int toolbar);

// ---- test hooks
int Toolbar_Test_count(int toolbar);                  // items, separators included
int Toolbar_Test_press(int toolbar, int position);    // clicks the item at a 1-based position
