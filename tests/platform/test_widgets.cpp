// The painted controls on their own: what they draw and what they keep.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/widgets.h"
#include "test_support.h"

namespace {

QImage Drawn(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Which pixels of the drawing have exactly this colour.
std::vector<bool> Pixels_of(const QImage &image, int rgb)
{
    std::vector<bool> hits;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            hits.push_back((image.pixel(x, y) & 0xFFFFFF) == static_cast<QRgb>(rgb));
    return hits;
}

int Count(const std::vector<bool> &hits)
{
    int count = 0;
    for (bool hit : hits)
        count += hit;
    return count;
}

QImage Filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

}  // namespace

TEST(Meter, range_in_either_order_and_value_kept_as_set)
{
    struct Case {
        double first, second, value;
        double minimum, maximum;
    };
    const Case cases[] = {
        {0, 100, 50, 0, 100},          // the usual order
        {100, 0, 50, 0, 100},          // reversed: the same scale
        {-40, -40, 12, -40, -40},      // empty range
        {-30, 50, 180, -30, 50},       // value above the scale is kept, not clamped
        {360, 0, -5, 0, 360},          // below, on a reversed range
    };
    for (const Case &c : cases) {
        Meter_widget meter(Meter_widget::Gauge);
        meter.Set_range(c.first, c.second);
        meter.Set_value(c.value);
        EXPECT_EQ(meter.Minimum(), c.minimum) << c.first << " " << c.second;
        EXPECT_EQ(meter.Maximum(), c.maximum) << c.first << " " << c.second;
        EXPECT_EQ(meter.Value(), c.value);
    }
}

// A value off the scale is drawn at the scale's end: the column or the needle is exactly where
// the end value puts it. The digits still show the value itself, so only the marker's own
// colour is compared.
TEST(Meter, value_off_the_scale_draws_at_the_end)
{
    constexpr int marker = 0x00C000;   // a colour nothing else in the drawing uses
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Meter_widget::Look look;
        int attribute;   // the colour of the moving part
        double value, drawn_as;
    };
    const Case cases[] = {
        {Meter_widget::Thermometer, 550, 150, 100},
        {Meter_widget::Thermometer, 550, -80, -20},
        {Meter_widget::Gauge, 921, 400, 100},
        {Meter_widget::Gauge, 921, -inf, -20},
        {Meter_widget::Dial, 921, inf, 100},
    };
    for (const Case &c : cases) {
        auto drawing = [&](double value) {
            Meter_widget meter(c.look);
            meter.resize(60, 120);
            meter.Set_range(100, -20);
            meter.Set_color(c.attribute, marker);
            meter.Set_value(value);
            return Pixels_of(Drawn(meter), marker);
        };
        std::vector<bool> at_end = drawing(c.drawn_as);
        EXPECT_GT(Count(at_end), 0) << "look " << c.look << " draws its marker";
        EXPECT_EQ(drawing(c.value), at_end) << "look " << c.look << " value " << c.value;
        EXPECT_NE(drawing(40), at_end) << "look " << c.look << ": the marker moves with the value";
    }
}

// A meter with no value to show (never set, set to its empty value, or not a number) draws
// neither column nor needle; any other value, also one beside the empty value, draws it.
TEST(Meter, no_value_shows_no_column_or_needle)
{
    constexpr int marker = 0x00C000;
    struct Case {
        Meter_widget::Look look;
        int attribute;
    };
    for (Case c : {Case{Meter_widget::Thermometer, 550}, Case{Meter_widget::Gauge, 921},
                   Case{Meter_widget::Dial, 921}}) {
        auto marked = [&](std::optional<double> value) {
            Meter_widget meter(c.look);
            meter.resize(60, 120);
            meter.Set_range(-50, 120);
            meter.Set_empty_value(-999);
            meter.Set_color(c.attribute, marker);
            if (value)
                meter.Set_value(*value);
            return Count(Pixels_of(Drawn(meter), marker));
        };
        EXPECT_EQ(marked(std::nullopt), 0) << "look " << c.look << ": never set";
        EXPECT_EQ(marked(-999), 0) << "look " << c.look << ": the empty value";
        EXPECT_EQ(marked(std::nan("")), 0) << "look " << c.look << ": not a number";
        EXPECT_GT(marked(-998), 0) << "look " << c.look << ": a value off the scale still shows";
        EXPECT_GT(marked(0), 0) << "look " << c.look << ": zero is a value";
    }
}

TEST(Meter, colours_by_attribute_number)
{
    Meter_widget meter(Meter_widget::Dial);
    const int attributes[] = {550, 921, 980, 981, 985, 1291};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(meter.Set_color(attributes[i], 0x101010 * (i + 1)));
    for (int i = 0; i < 6; ++i) {
        int rgb = -1;
        EXPECT_TRUE(meter.Color(attributes[i], &rgb));
        EXPECT_EQ(rgb, 0x101010 * (i + 1)) << attributes[i];
    }
    int untouched = 7;
    EXPECT_FALSE(meter.Set_color(680, 0xFF0000));
    EXPECT_FALSE(meter.Color(680, &untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(Led, lamp_shows_the_colour_of_its_state)
{
    Led_widget led;
    led.resize(20, 20);
    led.Set_on_color(0x00FF00);
    led.Set_off_color(0x800000);
    EXPECT_EQ(Drawn(led).pixel(10, 10) & 0xFFFFFF, 0x800000u);
    led.Set_on(true);
    EXPECT_TRUE(led.Is_on());
    EXPECT_EQ(Drawn(led).pixel(10, 10) & 0xFFFFFF, 0x00FF00u);
}

TEST(Picture, unreadable_file_keeps_the_old_picture)
{
    Temp_dir dir;
    QImage blue = Filled(6, 4, qRgb(0, 0, 255));
    ASSERT_TRUE(blue.save(QString::fromStdString(dir.file("blue.png"))));
    Write_file(dir.file("text.bmp"), "not a picture at all");
    Write_file(dir.file("empty.ico"), "");
    std::string bmp = Read_file(dir.file("blue.png"));
    Write_file(dir.file("cut.png"), bmp.substr(0, bmp.size() / 2));

    Picture_widget picture;
    ASSERT_TRUE(picture.Load_file(QString::fromStdString(dir.file("blue.png"))));
    for (const char *bad : {"missing.bmp", "text.bmp", "empty.ico", "cut.png"}) {
        EXPECT_FALSE(picture.Load_file(QString::fromStdString(dir.file(bad)))) << bad;
        EXPECT_EQ(picture.Image().convertToFormat(QImage::Format_ARGB32), blue) << bad;
    }
}

// A canvas that was never shown gets no resize events; its image must still follow the
// widget's size, keeping what was drawn.
TEST(Canvas, hidden_canvas_image_follows_its_size)
{
    Canvas_widget canvas;
    canvas.resize(10, 10);
    QImage red = Filled(10, 10, qRgb(255, 0, 0));
    canvas.Draw_image(red, red.rect(), QRect(0, 0, 10, 10));
    canvas.resize(20, 15);

    const QImage &image = canvas.Image();
    ASSERT_EQ(image.size(), QSize(20, 15));
    EXPECT_EQ(image.pixel(9, 9), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(image.pixel(10, 9)), 0);
    EXPECT_EQ(qAlpha(image.pixel(9, 10)), 0);
}

// Shrinking averages neighbouring pixels; areas of one colour must keep that colour exactly,
// since readers match pixels against a palette.
TEST(Canvas, shrinking_keeps_flat_colours_exact)
{
    QImage bands(64, 64, QImage::Format_ARGB32);
    bands.fill(qRgb(0x80, 0x00, 0x80));
    for (int y = 32; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            bands.setPixel(x, y, qRgb(0xC0, 0xC0, 0xC0));

    Canvas_widget canvas;
    canvas.resize(40, 40);
    canvas.Draw_image(bands, bands.rect(), QRect(0, 0, 32, 32));
    const QImage &image = canvas.Image();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(image.pixel(x, y), y < 16 ? qRgb(0x80, 0, 0x80) : qRgb(0xC0, 0xC0, 0xC0))
                << x << "," << y;
}

// The compass form of a dial: the needle points from the middle to the direction the value
// names, clockwise from north at the top, and the point of the compass replaces the digits.
// The angle is read back from the drawing: the middle of the needle's pixels, seen from the
// face's centre.
TEST(Meter, compass_dial_points_north_up_and_clockwise)
{
    constexpr int marker = 0x00C000;
    struct Case {
        double eighths;
        double degrees;        // clockwise from north
        const char *point;
    };
    const Case cases[] = {
        {0, 0, "N"},           // north: straight up
        {2, 90, "E"},          // east: to the right
        {5, 225, "SW"},        // south-west: down and to the left
        {4.5, 202.5, "SSW"},   // half an eighth: between S and SW
        {8, 0, "N"},           // the top of the scale is north again
    };
    for (const Case &c : cases) {
        Meter_widget dial(Meter_widget::Dial);
        dial.resize(120, 120);
        dial.Set_range(0, 8);
        dial.Set_compass(true);
        dial.Set_color(921, marker);
        dial.Set_value(c.eighths);
        EXPECT_EQ(dial.Shown_text(), c.point) << c.eighths;

        QImage drawn = Drawn(dial);
        double sum_x = 0, sum_y = 0;
        int count = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if ((drawn.pixel(x, y) & 0xFFFFFF) == static_cast<QRgb>(marker)) {
                    sum_x += x + 0.5;
                    sum_y += y + 0.5;
                    ++count;
                }
        ASSERT_GT(count, 0) << c.eighths << ": a needle is drawn";
        double dx = sum_x / count - drawn.width() / 2.0;
        double dy = sum_y / count - drawn.height() / 2.0;
        double degrees = std::atan2(dx, -dy) * 180.0 / 3.14159265358979;
        double off = std::fmod(degrees - c.degrees + 540.0, 360.0) - 180.0;
        EXPECT_NEAR(off, 0.0, 3.0) << c.eighths << " eighths drawn at " << degrees << " degrees";
    }
}

// The gauge form keeps the number as digits, with the decimals set for them; a thermometer's
// digits read as the text beside it does (one decimal), not with every digit of the value.
TEST(Meter, digits_follow_the_precision_set)
{
    Meter_widget thermometer(Meter_widget::Thermometer);
    thermometer.Set_value(28.2777);
    EXPECT_EQ(thermometer.Shown_text(), "28.28");   // no precision: four significant digits
    thermometer.Set_precision(1);
    EXPECT_EQ(thermometer.Shown_text(), "28.3");
    Meter_widget gauge(Meter_widget::Gauge);
    gauge.Set_compass(true);   // a gauge has no compass form
    gauge.Set_value(5);
    EXPECT_EQ(gauge.Shown_text(), "5");
}

// The thermometer's range labels and ticks stand clear of its tube and bulb: on every row, no
// pixel of the scale's colour lies at or right of the glass's left edge (its outline or its
// column), at any size. Colours are told apart by the channel that leads, so the smoothed
// edges of text and lines count too.
TEST(Meter, thermometer_labels_stand_clear_of_the_tube_and_bulb)
{
    auto leads = [](QRgb pixel, int channel) {
        int rgb[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
        int others = std::max(rgb[(channel + 1) % 3], rgb[(channel + 2) % 3]);
        return rgb[channel] - others >= 0x40;
    };
    for (QSize size : {QSize(50, 130), QSize(62, 162), QSize(75, 195)}) {
        Meter_widget meter(Meter_widget::Thermometer);
        meter.resize(size);
        meter.Set_range(-50, 120);
        meter.Set_value(82.9);
        meter.Set_color(980, 0x00C000);    // scale: ticks and labels, green
        meter.Set_color(1291, 0x0000C0);   // the outline of tube and bulb, blue
        meter.Set_color(550, 0xC00000);    // the column, red
        meter.Set_color(985, 0x000000);    // the digits under the bulb
        QImage drawn = Drawn(meter);
        for (int y = 0; y < drawn.height(); ++y) {
            int glass_left = -1;
            for (int x = 0; x < drawn.width() && glass_left < 0; ++x)
                if (leads(drawn.pixel(x, y), 2) || leads(drawn.pixel(x, y), 0))
                    glass_left = x;
            if (glass_left < 0)
                continue;
            for (int x = glass_left; x < drawn.width(); ++x)
                EXPECT_FALSE(leads(drawn.pixel(x, y), 1))
                    << size.width() << "x" << size.height() << ": scale on the glass at " << x
                    << "," << y;
        }
    }
}

// A closed ring too narrow for its item: an item ending in a figure keeps the figure and what
// follows it, the words before it cut at their end; any other item is cut in its middle. The
// whole item is the tool tip while it is cut, and no tip is left once it fits.
TEST(Ring, a_long_item_keeps_its_figures_and_is_whole_in_the_tip)
{
    struct Case {
        const char *item;
        const char *kept_end;   // "" when the item must show whole
    };
    const Case cases[] = {
        {"Short item", ""},
        {"San Francisco: Presidio Heights 2.10 miles (KCASANFR2)", " 2.10 miles (KCASANFR2)"},
        {"Oakland International:  -11.47 km (KOAK)", " -11.47 km (KOAK)"},
        {"A very long item with no figure in it at all, none at all", ""},
    };
    for (const Case &c : cases) {
        Ring_widget ring;
        ring.resize(260, ring.sizeHint().height());
        ring.addItem(c.item);
        ring.Follow_item();
        QString shown = ring.Shown_text();
        bool fits = shown == c.item;
        EXPECT_LE(ring.fontMetrics().horizontalAdvance(shown), 260) << c.item;
        if (std::string(c.item) == "Short item") {
            EXPECT_TRUE(fits);
            EXPECT_TRUE(ring.toolTip().isEmpty());
            continue;
        }
        EXPECT_FALSE(fits) << c.item;
        EXPECT_EQ(ring.toolTip(), c.item);
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        if (*c.kept_end)
            EXPECT_TRUE(shown.endsWith(c.kept_end)) << shown.toStdString();
        else   // the middle goes: its first and last letters stay
            EXPECT_TRUE(shown.startsWith("A v") && shown.endsWith("ll")) << shown.toStdString();
    }
    Ring_widget ring;
    ring.resize(260, ring.sizeHint().height());
    ring.addItem(cases[1].item);
    ring.show();
    ring.Follow_item();
    EXPECT_FALSE(ring.toolTip().isEmpty());
    ring.resize(900, ring.height());   // wide enough now: the tip goes
    EXPECT_TRUE(ring.toolTip().isEmpty());
}
