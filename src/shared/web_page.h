// Opening a page in the desktop's browser, for every subsystem that has a link: below them
// all, as the feeds, the display and the branding each open pages.
#pragma once

// Hands a web address to the shell; when no browser could be started, says so in a popup
// naming the address, so a click never does nothing without a word. 1 when the page was
// opened, 0 when not (no web address, or no browser).
int Open_web_page(const char *address);
