// Every global of the presentation, and Reset_display_state beside them: a global added here
// is reset here.
#include "display/display.h"

#include "shared/shared_state.h"

#include <cstring>

// ---- live view
int No_rows_z1 = 0;
int Alarm_started = 0;
int Last_alarm_minute = -1;

// ---- condition and forecast pictures
char Last_cicon[20];
char Last_ficon[6][20];
int Condition_picture_loads = 0;

// ---- CSV data file
int Csv_file_timer = 0;
char Create_csv_pathname[260];
char Csv_long_folder[260];
int Csv_failure_told;

// ---- web panes and the progress meters
int Progress[Progress_slots];
int Progress_max[Progress_slots];
CAObjHandle WebmapHandle;
Refused_code Refused_codes[Image_code_kinds];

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
    No_rows_z1 = 0;
    Alarm_started = 0;
    Last_alarm_minute = -1;
    std::memset(Last_cicon, 0, sizeof Last_cicon);
    std::memset(Last_ficon, 0, sizeof Last_ficon);
    Condition_picture_loads = 0;
    Csv_file_timer = 0;
    std::memset(Create_csv_pathname, 0, sizeof Create_csv_pathname);
    std::memset(Csv_long_folder, 0, sizeof Csv_long_folder);
    Csv_failure_told = 0;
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
