// Entry points of the presentation that other subsystems already call; they do nothing until
// the views they draw are built.
#include "display/display.h"

void Update_map(int) {}
void Update_nexrad(int) {}
void Setup_web_panes() {}
void Get_map() {}
void Get_radar() {}
void Severe_map_update() {}
