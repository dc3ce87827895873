// The built program against the sample service: after the home feed is parsed, the next
// timer tick writes the live temperature as temp.ico in the data folder, in its band's
// colours.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <filesystem>
#include <string>

#include "home_settings.h"
#include "program_run.h"
#include "sample_service.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The background of temp.ico (its bottom-left pixel, below the digits), 0 when unreadable.
QRgb Icon_background(const fs::path &icon)
{
    QImage image = QImageReader(QString::fromStdString(icon.string()), "ico").read();
    return image.isNull() ? 0 : image.pixel(0, 31);
}

int Count_colour(const fs::path &icon, QRgb colour)
{
    QImage image = QImageReader(QString::fromStdString(icon.string()), "ico").read();
    int count = 0;
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++)
            count += image.pixel(x, y) == colour;
    return count;
}

using Tray_temperature = e2e::Program_test;

TEST_F(Tray_temperature, the_live_temperature_is_written_as_temp_ico_after_the_first_parse)
{
    e2e::Write_settings_with_home(setup, "85048");   // Phoenix: 104 °F at its airport

    e2e::Program_run program(Build_dir() / "skyrell", home, hosts);
    fs::path icon = data / "temp.ico";
    // Above 100 °F: maroon with silver digits.
    const QRgb maroon = qRgb(0x80, 0x00, 0x00);
    EXPECT_TRUE(e2e::Wait_until([&] { return Icon_background(icon) == maroon; }, 60s))
        << "temp.ico never showed the live station's band";
    EXPECT_EQ(fs::file_size(icon), 766u);
    EXPECT_GT(Count_colour(icon, qRgb(0xC0, 0xC0, 0xC0)), 100) << "the digits";
    EXPECT_FALSE(fs::exists(fs::path(icon.string() + ".part")));

    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
}

}  // namespace
