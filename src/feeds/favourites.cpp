// The favourites list of the live panel: item 0 is the home entry, items 1 to 8 the
// favourite stations, newest first, each labelled with its title and carrying its feed address.
#include "feeds/feeds.h"

#include <cstdio>
#include <cstring>

#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

// Keeps the list control, which holds the order, titles and addresses of the favourites, in step
// with the numbered slot arrays and their displays. Adding or removing a favourite changes both
// the list and the slots, repaints the moved slots, then has Update_fav_list copy titles and
// addresses back from the list before Update_fav starts new downloads. Picking a favourite goes
// the other way: its address is turned into the current location and the main feed is fetched for
// it.
void Update_fav_list()
{
    int n = 0;
    GetNumListItems(PanelLive, Live_fav_list_display, &n);
    // After an insertion into a full list there are ten items, home and nine favourites; this cuts
    // everything from index 9 on.
    DeleteListItem(PanelLive, Live_fav_list_display, Max_favorites + 1, -1);
    for (int i = 1; i <= Max_favorites; i++) {
        // n counts the home entry too: with n = 4, slots 1 to 3 are shown and 4 to 8 hidden.
        int shown = i <= n - 1 ? 1 : 0;
        SetCtrlAttribute(PanelLive, Live_fav_display[i], ATTR_VISIBLE, shown);
        SetCtrlAttribute(PanelLive, Live_data_display[i], ATTR_VISIBLE, shown);
        if (!shown)
            continue;
        GetLabelFromIndexSize(PanelLive, Live_fav_list_display, i, Fav_title[i],
                              sizeof Fav_title[i]);
        GetValueFromIndexSize(PanelLive, Live_fav_list_display, i, Fav_url[i],
                              sizeof Fav_url[i]);
        SetCtrlVal(PanelLive, Live_fav_display[i], Fav_title[i]);
    }
}

void Update_fav()
{
    No_fav = 0;
    GetNumListItems(PanelLive, Live_fav_list_display, &No_fav);
    // No_fav includes the home entry, hence the strict comparison: a value of 4 downloads slots 1
    // to 3.
    for (int i = 1; i < No_fav && i <= Max_favorites; i++)
        Download_favorites(i);
}

// After the slots moved: each favourite shows what its own data says until its next download.
static void Show_moved_favourites(int first)
{
    for (int i = first; i <= Max_favorites; i++) {
        // Zero temperature together with zero humidity counts as no reading, the same test
        // Process_fav_data makes; either one alone at zero is still shown.
        if (Fav_bytes[i] > 0 && !(FavData[i].temp_f == 0.0f && FavData[i].humidity == 0.0f))
            Update_fav_display(i);
        else
            Show_fav_no_data(i);
    }
}

int Add_favorites(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    const StationData *live = No_rows > 0 ? Live_row() : nullptr;
    if (!live) {
        MessagePopup("Add Station", "There is no live station to add yet.");
        return 0;
    }
    char address[Feed_address_size];
    if (Form_favourite_address(live->id, address, sizeof address) < 0) {
        MessagePopup("Add Station",
                     "A favorite needs a location with a ZIP code, a city with its state, or an "
                     "international station. Set one first.");
        return 0;
    }
    const char *title = live->neighborhood[0] != '\0' ? live->neighborhood : live->place;
    // Slot 1's texts are overwritten before the slots move. The former first favourite's title and
    // address survive in the list, from which Update_fav_list refills slot 2.
    std::snprintf(Fav_title[1], sizeof Fav_title[1], "%s", title);
    std::snprintf(Fav_url[1], sizeof Fav_url[1], "%s", address);

    // Every favourite moves one slot down; the eighth is pushed out of the list.
    Drop_favourite_slot(Max_favorites);
    // Runs from the highest slot down, 7 to 8 first and 1 to 2 last, so no slot is overwritten
    // before it has been moved.
    for (int i = Max_favorites - 1; i >= 1; i--)
        Move_favourite_slot(i, i + 1);
    InsertListItem(PanelLive, Live_fav_list_display, 1, Fav_title[1], Fav_url[1]);
    Show_moved_favourites(1);

    Update_fav_list();
    Update_fav();
    Shell.save_live_panel();
    return 0;
}

int Remove_favorites(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    int k = 0;
    GetCtrlIndex(PanelLive, Live_fav_list_display, &k);
    // Index 0 is the home entry, which cannot be removed.
    if (k <= 0 || k > Max_favorites) {
        MessagePopup("Remove Station", "Select station to remove first");
        return 0;
    }
    DeleteListItem(PanelLive, Live_fav_list_display, k, 1);
    Drop_favourite_slot(k);
    // Runs upward to close the gap: removing 6 moves 7 to 6, then 8 to 7. Removing 8 moves
    // nothing.
    for (int i = k + 1; i <= Max_favorites; i++)
        Move_favourite_slot(i, i - 1);
    Show_moved_favourites(k);

    Update_fav_list();
    Update_fav();
    SetCtrlIndex(PanelLive, Live_fav_list_display, 0);
    return 0;
}

// The location a favourite's address names becomes the current location.
static void Take_favourite_location(const char *address)
{
    // Only the fields of the kind found are written, so the caller empties City, State and Zip
    // first, or parts of the previous location would remain beside the new one.
    Favourite_location location;
    switch (Read_favourite_location(address, location)) {
    case Location_international:
        Copy_field(International, sizeof International, location.international);
        SetCtrlVal(PanelSettings, Settings_international_display, International);
        break;
    case Location_city:
        Copy_field(State, sizeof State, location.state);
        Copy_field(City, sizeof City, location.city);
        break;
    case Location_zip:
        Copy_field(Zip, sizeof Zip, location.zip);
        break;
    }
}

int Fav_callback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Home_flag = 0;
    int k = 0;
    GetCtrlIndex(PanelLive, Live_fav_list_display, &k);
    if (k <= 0 || k > Max_favorites)
        return 0;
    char address[Feed_address_size] = "";
    GetValueFromIndexSize(PanelLive, Live_fav_list_display, k, address, sizeof address);
    if (char *query = std::strchr(address, '?'))
        *query = '\0';

    City[0] = '\0';
    State[0] = '\0';
    Zip[0] = '\0';
    Take_favourite_location(address);

    Get_metar_string();
    Shell.update_all();
    // Holds the slot number of the favourite picked; a city search or going home sets it back to
    // 0.
    Fav_callback_flag = k;
    return 0;
}
