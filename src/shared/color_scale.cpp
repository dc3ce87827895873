// The colour scale of the stations table and the favourites: white at 0 through pink,
// purple, blue, green, yellow and orange to red at 90 and dark red at 100, paled by a lift.
#include "shared/color_scale.h"

#include <cmath>

#include "platform/userint.h"

const Color_scale_entry Temp_color_tbl[13] = {
    {-1000000.0f, 255, 255, 255},
    {0.0f, 255, 255, 255},
    {10.0f, 255, 0, 128},
    {20.0f, 128, 0, 128},
    {30.0f, 0, 0, 255},
    {40.0f, 0, 128, 255},
    {50.0f, 0, 128, 0},
    {60.0f, 0, 255, 0},
    {70.0f, 255, 255, 0},
    {80.0f, 255, 128, 0},
    {90.0f, 255, 0, 0},
    {100.0f, 128, 0, 0},
    {1000000.0f, 128, 0, 0},
};

namespace {

constexpr int Scale_rows = sizeof Temp_color_tbl / sizeof Temp_color_tbl[0];

int Channel_of(const Color_scale_entry &entry, int channel)
{
    return channel == 2 ? entry.red : channel == 3 ? entry.green : entry.blue;
}

int Lifted(float channel, int lift)
{
    int value = static_cast<int>(channel) + lift;
    return value > 255 ? 255 : value;
}

}  // namespace

float Interp_color(int channel, float x)
{
    // no number at all counts as below the scale
    if (std::isnan(x) || x < -1000000.0f)
        x = -1000000.0f;
    if (x > 1000000.0f)
        x = 1000000.0f;
    int i = 0;
    while (i < Scale_rows - 1 && Temp_color_tbl[i].scale_value < x)
        i++;
    if (i == 0)
        return static_cast<float>(Channel_of(Temp_color_tbl[0], channel));
    const Color_scale_entry &low = Temp_color_tbl[i - 1];
    const Color_scale_entry &high = Temp_color_tbl[i];
    int difference = Channel_of(high, channel) - Channel_of(low, channel);
    return static_cast<float>(Channel_of(low, channel) +
                              difference * (x - low.scale_value) /
                                  (high.scale_value - low.scale_value));
}

int Get_temp_color(float x, int lift, int grey)
{
    if (std::isnan(x))
        x = -1000000.0f;
    if (grey != 0) {
        float point = x < 0.0f ? 0.0f : x > 255.0f ? 255.0f : x;
        // 400 x 0.6 h comes out a hair above 240 in floats: a thousandth of slack keeps such
        // points on the whole number they stand for before the truncation
        int v = Lifted(255.0f - point + 0.001f, lift);
        return MakeColor(v, v, v);
    }
    return MakeColor(Lifted(Interp_color(2, x), lift), Lifted(Interp_color(3, x), lift),
                     Lifted(Interp_color(4, x), lift));
}
