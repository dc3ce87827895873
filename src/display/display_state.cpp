// The presentation's own state, and the one function that returns it to start-up values.
#include "display/display.h"

#include <cstring>

int No_rows_z1 = 0;
int Alarm_started = 0;
int Last_alarm_minute = -1;
char Last_cicon[20];
char Last_ficon[6][20];
int Condition_picture_loads = 0;
int Csv_file_timer = 0;
char Create_csv_pathname[260];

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
}
