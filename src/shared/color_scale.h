// The colour scale of the stations table and the favourites: white at 0 through pink,
// purple, blue, green, yellow and orange to red at 90 and dark red at 100, paled by a lift.
// Below the subsystems, as display and feeds both colour by it.
#pragma once

struct Color_scale_entry {
    float scale_value;              // a point of the scale, ascending
    int red, green, blue;           // 0..255, the colour at that point
};
extern const Color_scale_entry Temp_color_tbl[13];
float Interp_color(int channel, float x);           // channel 2 red, 3 green, 4 blue
int Get_temp_color(float x, int lift, int grey);    // colour 0xRRGGBB of scale point x (0..100)
