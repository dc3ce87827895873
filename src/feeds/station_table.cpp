// The station table, the live station, the favourites' records, the almanac, the forecast and
// the current condition. Everything starts zero-filled except the live row, which starts at 1.
#include "feeds/feeds.h"

StationData MesoData[Max_station_rows + 1];
int No_rows;
int Live_station_no = 1;
char Station_id[20];
StationData FavData[Max_favorites + 1];

char Datestr[20];
char Timestr[20];
char Csv_datestr[20];
char Csv_timestr[20];

ClimateRecord ClimateData;

char Fday[Forecast_days + 1][20];
char Fhi[Forecast_days + 1][20];
char Flo[Forecast_days + 1][20];
char Fconds[Forecast_days + 1][100];
char Ficon[Forecast_days + 1][20];
char Cicon[20];
char Cconds[20];
int Ciconno;

int Checked_live_station_no(int row)
{
    int last = No_rows > 0 ? No_rows : Max_station_rows;
    return row >= 1 && row <= last ? row : 1;
}
