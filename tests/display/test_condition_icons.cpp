// The condition and forecast slots: texts of whole feeds, pictures loaded once per token
// change or full refresh, three-day and no-forecast feeds, a feed without a current
// condition, tokens that name no picture, and a picture for every token of the tables.
#include "display/display_fixture.h"

namespace {

class Condition_icons_test : public Display_test {
protected:
    int Visible(int control)
    {
        int visible = -1;
        GetCtrlAttribute(PanelLive, control, ATTR_VISIBLE, &visible);
        return visible;
    }
};

// the slot controls, entry d for forecast day d
const int *const Slot_picture = Live_ficon_display;
const int *const Slot_date = Live_fdate_display;
const int *const Slot_hilo = Live_fhilo_display;
const int *const Slot_text = Live_fore_display;

TEST_F(Condition_icons_test, whole_feed_texts_and_pictures_loaded_once)
{
    ASSERT_TRUE(Fetch_san_francisco());
    EXPECT_EQ(Text(PanelLive, Live_cconds_display), "Mostly Sunny");
    EXPECT_EQ(Text(PanelLive, Slot_date[1]), "Friday");
    EXPECT_EQ(Text(PanelLive, Slot_hilo[1]), "66\xC2\xB0""F | 54\xC2\xB0""F");
    EXPECT_EQ(Text(PanelLive, Slot_text[1]), "Partly Cloudy");
    EXPECT_EQ(Text(PanelLive, Slot_hilo[5]), "67\xC2\xB0""F | 55\xC2\xB0""F");
    EXPECT_EQ(Condition_picture_loads, 6);
    EXPECT_STREQ(Last_cicon, "mostlysunny");
    for (int d = 1; d <= 5; d++)
        EXPECT_EQ(Visible(Slot_picture[d]), 1) << d;

    // the same tokens again: nothing is loaded; after a full refresh each once more
    ASSERT_TRUE(Fetch_san_francisco());
    EXPECT_EQ(Condition_picture_loads, 6);
    Refresh_icon_flag = 1;
    ASSERT_TRUE(Fetch_san_francisco());
    EXPECT_EQ(Condition_picture_loads, 12);
    EXPECT_EQ(Refresh_icon_flag, 0);
    ASSERT_TRUE(Fetch_san_francisco());
    EXPECT_EQ(Condition_picture_loads, 12);
}

TEST_F(Condition_icons_test, three_days_none_and_no_current_condition)
{
    std::string station = Station_block("KTST", 40.0, -100.0, 50, 50);
    ASSERT_TRUE(Fetch_text(Feed_with(station, 3)));
    for (int d = 1; d <= 5; d++) {
        SCOPED_TRACE(d);
        int shown = d <= 3;
        EXPECT_EQ(Visible(Slot_picture[d]), shown);
        EXPECT_EQ(Visible(Slot_date[d]), shown);
        EXPECT_EQ(Visible(Slot_hilo[d]), shown);
        EXPECT_EQ(Visible(Slot_text[d]), shown);
    }
    EXPECT_EQ(Text(PanelLive, Slot_hilo[3]), "72\xC2\xB0""F | 52\xC2\xB0""F");

    // no forecast days: "---" everywhere, every slot hidden
    ASSERT_TRUE(Fetch_text(Feed_with(station, 0)));
    for (int d = 1; d <= 5; d++) {
        EXPECT_EQ(Text(PanelLive, Slot_date[d]), "---");
        EXPECT_EQ(Text(PanelLive, Slot_hilo[d]), "---");
        EXPECT_EQ(Text(PanelLive, Slot_text[d]), "---");
        EXPECT_EQ(Visible(Slot_picture[d]), 0);
    }
    EXPECT_EQ(Visible(Live_cicon_display), 1);

    // no current condition: its picture, frame and text are hidden, the text keeps Cconds
    ASSERT_TRUE(Fetch_text(Feed_with(station, 0, nullptr)));
    EXPECT_STREQ(Cicon, "");
    EXPECT_EQ(Visible(Live_cicon_display), 0);
    EXPECT_EQ(Visible(Live_cicon_frame_display), 0);
    EXPECT_EQ(Visible(Live_cconds_display), 0);
    EXPECT_EQ(Text(PanelLive, Live_cconds_display), Cconds);
}

TEST_F(Condition_icons_test, tokens_that_name_no_picture_load_nothing)
{
    std::snprintf(Cconds, sizeof Cconds, "Sunny");
    for (const char *token : {"../sunny", "a/b", "a\\b", "c:sunny", "..", ""}) {
        SCOPED_TRACE(token);
        Reset_display_state();
        std::snprintf(Cicon, sizeof Cicon, "%s", token);
        Update_icons(0);
        EXPECT_EQ(Condition_picture_loads, 0);
        EXPECT_EQ(Text(PanelLive, Live_cconds_display), "Sunny");
    }
    // a program folder so long that the picture's path does not fit
    std::string folder(255, 'f');
    std::snprintf(Directory_name, sizeof Directory_name, "/%s", folder.c_str());
    std::snprintf(Cicon, sizeof Cicon, "sunny");
    Update_icons(0);
    EXPECT_EQ(Condition_picture_loads, 0);
    EXPECT_STREQ(Last_cicon, "sunny") << "remembered, so not tried again";
}

TEST(Condition_pictures, one_per_token_of_the_condition_tables)
{
    struct Table {
        const Condition_entry *entries;
        int count;
    };
    for (const Table &table : {Table{Current_condition_table, Current_condition_count},
                               Table{Forecast_condition_table, Forecast_condition_count}})
        for (int i = 0; i < table.count; i++) {
            const Condition_entry *entry = &table.entries[i];
            std::filesystem::path picture =
                Build_dir() / "icons" / (std::string(entry->token) + ".bmp");
            int bitmap = 0;
            EXPECT_EQ(GetBitmapFromFile(picture.c_str(), &bitmap), 0) << picture;
            int width = 0, height = 0;
            GetBitmapData(bitmap, nullptr, nullptr, &width, &height, nullptr, nullptr, nullptr);
            EXPECT_EQ(width, 48) << picture;
            EXPECT_EQ(height, 48) << picture;
            DiscardBitmap(bitmap);
        }
}

}  // namespace
