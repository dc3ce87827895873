// Every global of the feeds and station data, and Reset_feeds_state beside them: a global
// added here is reset here. Everything starts zero-filled except the live row, which starts
// at 1.
#include "feeds/feeds.h"

#include <cstring>
#include <initializer_list>

// ---- units
int Conversions[Max_unit_classes];
int Date_format;
int Time_format;

// ---- station table, live station and favourites' records
StationData MesoData[Max_station_rows + 1];
int No_rows;
int Live_station_no = 1;
char Station_id[20];
StationData FavData[Max_favorites + 1];

char Datestr[20];
char Timestr[20];
char Csv_datestr[20];
char Csv_timestr[20];

// ---- almanac, forecast and current condition
ClimateRecord ClimateData;
char Fday[Forecast_days + 1][20];
char Fhi[Forecast_days + 1][20];
char Flo[Forecast_days + 1][20];
char Fconds[Forecast_days + 1][100];
char Ficon[Forecast_days + 1][20];
char Cicon[20];
char Cconds[20];
int Ciconno;

// ---- current and home location, lookup
char City[80];
char State[20];
char Zip[20];
char International[20];
char Country[4];
float Lat, Lon;
char Ctry[20];
char TZName[80];
char Nexrad[20];
char Radregion[20];

char Local_city[80];
char Local_state[20];
char Local_zip[20];
char Local_international[20];
float Local_lon, Local_lat;
int Lock_lon_lat;

int Find_location_flag;
int Search_location_flag;
int New_location_flag;
char Search_location[80];
char Metar_str[Feed_address_size];
int Metar_err;
int Server_error_shown;
char Server_error_address[Feed_address_size];

// ---- favourites list
int Fav_callback_flag;
char Fav_title[Max_favorites + 1][260];
char Fav_url[Max_favorites + 1][Feed_address_size];
char Fav_data[Max_favorites + 1][260];

// ---- download jobs: busy flags, byte counts, pools
int Update_metar_flag;
int PoolMetar;
int Pool_metar_id;
int Update_fav_flag[Max_favorites + 1];
int Fav_bytes[Max_favorites + 1];
int PoolFav[Max_favorites + 1];
int Pool_fav_id[Max_favorites + 1];
int PoolUpgrade;
int Pool_upgrade_id;

// ---- upgrade notice
float Latest;
char Latest_url[80];

template <class T>
static void Zero(T &value)
{
    std::memset(&value, 0, sizeof value);
}

void Reset_feeds_state()
{
    Zero(Conversions);
    Date_format = Time_format = 0;

    Zero(MesoData);
    No_rows = 0;
    Live_station_no = 1;
    Zero(Station_id);
    Zero(FavData);
    Zero(Datestr);
    Zero(Timestr);
    Zero(Csv_datestr);
    Zero(Csv_timestr);

    Zero(ClimateData);
    Zero(Fday);
    Zero(Fhi);
    Zero(Flo);
    Zero(Fconds);
    Zero(Ficon);
    Zero(Cicon);
    Zero(Cconds);
    Ciconno = 0;

    for (char *text : {City, State, Zip, International, Country, Ctry, TZName, Nexrad,
                       Radregion, Local_city, Local_state, Local_zip, Local_international,
                       Search_location, Metar_str})
        text[0] = '\0';
    Lat = Lon = Local_lat = Local_lon = 0.0f;
    Lock_lon_lat = 0;
    Find_location_flag = Search_location_flag = New_location_flag = 0;
    Metar_err = 0;
    Server_error_shown = 0;
    Server_error_address[0] = '\0';

    Fav_callback_flag = 0;
    Zero(Fav_title);
    Zero(Fav_url);
    Zero(Fav_data);

    Update_metar_flag = 0;
    PoolMetar = Pool_metar_id = 0;
    for (int i = 0; i <= Max_favorites; i++) {
        Update_fav_flag[i] = 0;
        Fav_bytes[i] = 0;
        PoolFav[i] = Pool_fav_id[i] = 0;
    }
    Reset_favourite_jobs();
    PoolUpgrade = Pool_upgrade_id = 0;

    Latest = 0.0f;
    Zero(Latest_url);
}
