// Every global of the presentation, and Reset_display_state beside them: a global added here
// is reset here. Everything starts zero-filled.
#include "display/display.h"

#include <cstring>

// ---- web panes and the progress meters
int Progress[Progress_slots];
int Progress_max[Progress_slots];
CAObjHandle WebmapHandle;
CAObjHandle BannerHandle;
CAObjHandle LogoHandle;
CAObjHandle RlogoHandle;
CAObjHandle BrandiconHandle;
Refused_code Refused_codes[4];

// ---- maps view
char Maptype[12];
char Region[4];
int Animate_maps;
int Country_ix;
int Alaska_list_flag;

// ---- radar view
int Radar;
int Animate_radar;

void Reset_display_state()
{
    std::memset(Progress, 0, sizeof Progress);
    std::memset(Progress_max, 0, sizeof Progress_max);
    WebmapHandle = BannerHandle = LogoHandle = RlogoHandle = BrandiconHandle = 0;
    std::memset(Refused_codes, 0, sizeof Refused_codes);
    std::memset(Maptype, 0, sizeof Maptype);
    std::memset(Region, 0, sizeof Region);
    Animate_maps = 0;
    Country_ix = 0;
    Alaska_list_flag = 0;
    Radar = 0;
    Animate_radar = 0;
}
