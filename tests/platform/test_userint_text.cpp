// The font attributes of text messages: set and read back, hard unsmoothed edges, and a
// text too wide for its control drawn narrower instead of clipped.
#include <gtest/gtest.h>

#include "platform/bitmaps.h"
#include "platform/userint.h"

#include <QImage>

namespace {

class Text_attributes : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel = NewPanel(0, "Text", 0, 0, 32, 40);
        SetPanelAttribute(panel, ATTR_BACKCOLOR, 0x000080);
        label = NewCtrl(panel, CTRL_TEXT_MSG, "", 0, 0);
        SetCtrlAttribute(panel, label, ATTR_WIDTH, 32);
        SetCtrlAttribute(panel, label, ATTR_HEIGHT, 32);
        SetCtrlAttribute(panel, label, ATTR_TEXT_COLOR, 0xC0C0C0);
    }
    void TearDown() override { DiscardPanel(panel); }

    int Get(int attribute)
    {
        int value = -1;
        GetCtrlAttribute(panel, label, attribute, &value);
        return value;
    }

    // The panel as drawn: the pixels of each colour, and whether the text reaches a column.
    QImage Shot()
    {
        int bitmap = 0;
        GetPanelDisplayBitmap(panel, VAL_FULL_PANEL, VAL_ENTIRE_OBJECT(), &bitmap);
        QImage image = Bitmaps_Image(bitmap)->convertToFormat(QImage::Format_RGB32);
        DiscardBitmap(bitmap);
        return image;
    }
    static bool Text_in_column(const QImage &image, int x)
    {
        for (int y = 0; y < image.height(); y++)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0)
                return true;
        return false;
    }

    int panel = 0;
    int label = 0;
};

TEST_F(Text_attributes, set_and_read_back)
{
    const std::pair<int, int> settings[] = {
        {ATTR_TEXT_PIXEL_SIZE, 26}, {ATTR_TEXT_BOLD, 1},    {ATTR_TEXT_CONDENSED, 1},
        {ATTR_TEXT_SMOOTH, 0},      {ATTR_TEXT_JUSTIFY, VAL_CENTER_JUSTIFIED},
        {ATTR_TEXT_FIT_WIDTH, 1},
    };
    for (auto [attribute, value] : settings) {
        EXPECT_EQ(SetCtrlAttribute(panel, label, attribute, value), 0) << attribute;
        EXPECT_EQ(Get(attribute), value) << attribute;
    }
    EXPECT_EQ(SetCtrlAttribute(panel, label, ATTR_TEXT_JUSTIFY, 7), UIE_invalid_value);
    EXPECT_EQ(SetCtrlAttribute(panel, label, ATTR_TEXT_PIXEL_SIZE, -1), UIE_invalid_value);
    // Only text messages take them.
    int button = NewCtrl(panel, CTRL_COMMAND_BUTTON, "OK", 0, 0);
    EXPECT_EQ(SetCtrlAttribute(panel, button, ATTR_TEXT_BOLD, 1), UIE_invalid_attribute);
}

TEST_F(Text_attributes, a_wide_text_is_drawn_narrower_to_fit_with_hard_edges)
{
    SetCtrlAttribute(panel, label, ATTR_TEXT_PIXEL_SIZE, 26);
    SetCtrlAttribute(panel, label, ATTR_TEXT_BOLD, 1);
    SetCtrlAttribute(panel, label, ATTR_TEXT_SMOOTH, 0);
    SetCtrlAttribute(panel, label, ATTR_TEXT_JUSTIFY, VAL_CENTER_JUSTIFIED);
    SetCtrlVal(panel, label, "1044");

    // Without fitting, the text runs over both edges of its 32 pixels.
    QImage clipped = Shot();
    EXPECT_TRUE(Text_in_column(clipped, 0) && Text_in_column(clipped, 31));

    SetCtrlAttribute(panel, label, ATTR_TEXT_FIT_WIDTH, 1);
    QImage fitted = Shot();
    EXPECT_FALSE(Text_in_column(fitted, 0));
    EXPECT_FALSE(Text_in_column(fitted, 31));
    EXPECT_TRUE(Text_in_column(fitted, 2));
    EXPECT_EQ(Get(ATTR_WIDTH), 32);   // the control keeps its size

    // Unsmoothed: every pixel is the text's colour or the background's.
    int other = 0;
    for (int y = 0; y < fitted.height(); y++)
        for (int x = 0; x < 32; x++) {
            QRgb pixel = fitted.pixel(x, y) & 0xFFFFFF;
            other += pixel != 0xC0C0C0 && pixel != 0x000080;
        }
    EXPECT_EQ(other, 0);

    // A short text afterwards gets the font's own width back: drawn as it was before.
    SetCtrlAttribute(panel, label, ATTR_TEXT_FIT_WIDTH, 0);
    SetCtrlVal(panel, label, "7");
    QImage natural = Shot();
    SetCtrlAttribute(panel, label, ATTR_TEXT_FIT_WIDTH, 1);
    SetCtrlVal(panel, label, "1044");
    SetCtrlVal(panel, label, "7");
    EXPECT_EQ(Shot(), natural);
}

}  // namespace
