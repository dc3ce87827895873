// Entry points of the presentation that other subsystems already call; they do nothing until
// the views they draw are built.
#include "display/display.h"

void Update_live_display() {}
void Update_station_list() {}
void Get_station_id() {}
void Update_meso_table() {}
void Update_icons(int) {}
void Csv_menu_callback() {}
int Get_temp_color(float, int, int) { return 0xFFFFFF; }
