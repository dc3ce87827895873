// Reset_all_state: every subsystem's reset, so that a test (or anything else that starts
// over) cannot forget one. It lives in the shell because only the shell includes every
// subsystem; a subsystem that gains state adds its reset here.
#include "alerts/alerts.h"
#include "app/app.h"
#include "astro/astro.h"
#include "branding/branding.h"
#include "display/display.h"
#include "feeds/feeds.h"
#include "shared/shared_state.h"
#include "trayicon/trayicon.h"

void Reset_all_state()
{
    // the tray icon first: its reset discards the hidden panel it made, by its handle
    Reset_trayicon_state();
    Reset_branding_state();
    Reset_alerts_state();
    Reset_display_state();
    Reset_astro_state();
    Reset_feeds_state();
    Reset_app_state();
    Reset_shared_state();
}
