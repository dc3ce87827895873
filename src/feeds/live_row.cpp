// The one bound on the live row and the one accessor of it: whatever sets or reads
// Live_station_no checks it here.
#include "feeds/feeds.h"

int Checked_live_station_no(int row)
{
    int last = No_rows > 0 ? No_rows : Max_station_rows;
    return row >= 1 && row <= last ? row : 1;
}

StationData &Live_station()
{
    return MesoData[Checked_live_station_no(Live_station_no)];
}

const StationData *Live_row()
{
    const StationData &row = Live_station();
    return row.id[0] != '\0' ? &row : nullptr;
}
