// Opening addresses (web addresses only) and playing sounds (one at a time, device or not),
// checked through the test log that records what would have been opened or heard.
#include <gtest/gtest.h>

#include "platform/shell.h"
#include "platform/sound.h"
#include "platform/testseam.h"
#include "test_support.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The log records instead of acting; each test starts from an empty one.
class Logged_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        log_ = folder_.file("test.log");
        setenv("SKYRELL_TEST_LOG", log_.c_str(), 1);
        ASSERT_TRUE(Testseam_Logging());
        sndPlaySoundA(nullptr, 0);
    }
    void TearDown() override
    {
        sndPlaySoundA(nullptr, 0);
        unsetenv("SKYRELL_TEST_LOG");
    }

    // The lines of one kind, without the kind.
    std::vector<std::string> Logged(const std::string &kind) const
    {
        return Test_log_lines(log_, kind);
    }

    Temp_dir folder_;
    std::string log_;
};

// A PCM .wav of the given length: mono, 8 bits, 8000 samples a second, so 8 bytes a
// millisecond. extra_chunk puts a LIST chunk between the format and the samples.
std::string Wav_bytes(int milliseconds, bool extra_chunk = false)
{
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string samples(std::size_t(milliseconds) * 8, char(0x80));
    std::string body = "WAVE";
    body += "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) + u16(1) + u16(8);
    if (extra_chunk)
        body += "LIST" + u32(5) + "INFOx" + std::string(1, '\0');   // odd size, padded
    body += "data" + u32(std::uint32_t(samples.size())) + samples;
    return "RIFF" + u32(std::uint32_t(body.size())) + body;
}

void Wait_until_quiet()
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Sound_Playing() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// ---- shell

TEST_F(Logged_test, only_http_and_https_addresses_are_opened)
{
    struct Case {
        const char *address;
        const char *opened;   // what is logged, nullptr when refused
    } cases[] = {
        {"http://example.com/page", "http://example.com/page"},
        {"HTTPS://Example.com/a?b=c&d=e", "HTTPS://Example.com/a?b=c&d=e"},
        {"  http://example.com/x\r\n", "http://example.com/x"},          // blanks around
        {"http://example.com/a b.html", "http://example.com/a b.html"},  // blank inside
        {"file:///etc/passwd", nullptr},
        {"FILE:///tmp/x.html", nullptr},
        {"javascript:alert(1)", nullptr},
        {"mailto:someone@example.com", nullptr},
        {"ftp://example.com/", nullptr},
        {"www.example.com", nullptr},                                    // no scheme
        {"/usr/bin/xterm", nullptr},
        {"http:/no-host", nullptr},
        {"", nullptr},
        // a line end or a tab inside is a cut or joined value, not an address
        {"http://example.com/a\nb", nullptr},
        {"http://example.com/a\tb", nullptr},
        {"http://example.com/a\x7f", nullptr},
    };
    std::vector<std::string> expected;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        int result = ShellExecuteA(nullptr, "open", c.address, nullptr, nullptr, SW_SHOWNORMAL);
        EXPECT_EQ(result > 32, c.opened != nullptr);
        if (c.opened)
            expected.push_back(c.opened);
    }
    EXPECT_EQ(Logged("open"), expected);
}

// The check the brand settings and the web panes make is the one the opening makes.
TEST(Web_address, the_test_agrees_with_what_is_opened)
{
    for (const char *address : {"http://example.com/a b.html", "  https://example.com/\r\n"})
        EXPECT_EQ(Shell_Is_web_address(address), 1) << address;
    for (const char *address : {"http://example.com/a\nb", "http:///x", "javascript:alert(1)", ""})
        EXPECT_EQ(Shell_Is_web_address(address), 0) << address;
}

TEST_F(Logged_test, verbs_other_than_open_and_null_addresses_are_refused)
{
    EXPECT_LE(ShellExecuteA(nullptr, "print", "http://example.com/", nullptr, nullptr, 1), 32);
    EXPECT_LE(ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, 1), 32);
    EXPECT_GT(ShellExecuteA(nullptr, nullptr, "http://example.com/", nullptr, nullptr, 1), 32);
    EXPECT_EQ(Logged("open"), std::vector<std::string>{"http://example.com/"});
}

// ---- sound

TEST(Wav_length, read_from_the_header)
{
    Temp_dir folder;
    struct Case {
        const char *name;
        std::string bytes;
        long long length_ms;
    } cases[] = {
        {"plain.wav", Wav_bytes(500), 500},
        {"listed.wav", Wav_bytes(250, true), 250},    // chunks before the samples skipped
        {"text.wav", "not a wave file at all", -1},
        {"cut.wav", Wav_bytes(500).substr(0, 30), -1},  // ends inside the format chunk
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Write_file(folder.file(c.name), c.bytes);
        EXPECT_EQ(Sound_Wav_length_ms(folder.file(c.name).c_str()), c.length_ms);
    }
    EXPECT_EQ(Sound_Wav_length_ms(folder.file("missing.wav").c_str()), -1);
}

TEST_F(Logged_test, a_sound_is_dropped_while_another_plays)
{
    std::string first = folder_.file("first.wav"), second = folder_.file("second.wav");
    Write_file(first, Wav_bytes(400));
    Write_file(second, Wav_bytes(100));
    const unsigned int flags = SND_ASYNC | SND_NOSTOP;

    EXPECT_EQ(sndPlaySoundA(first.c_str(), flags), 1);
    EXPECT_TRUE(Sound_Playing());
    EXPECT_EQ(sndPlaySoundA(second.c_str(), flags), 0);
    EXPECT_EQ(Logged("sound"), std::vector<std::string>{first});

    // Once the first has played out, the next one is heard.
    Wait_until_quiet();
    EXPECT_EQ(sndPlaySoundA(second.c_str(), flags), 1);

    // Stopping ends the sound at once; without SND_NOSTOP a new sound replaces the old.
    EXPECT_EQ(sndPlaySoundA(first.c_str(), SND_ASYNC), 1);
    EXPECT_EQ(sndPlaySoundA(second.c_str(), SND_ASYNC), 1);
    EXPECT_EQ(sndPlaySoundA(nullptr, 0), 1);
    EXPECT_FALSE(Sound_Playing());
    EXPECT_EQ(sndPlaySoundA(first.c_str(), flags), 1);
    EXPECT_EQ(Logged("sound"), (std::vector<std::string>{first, second, first, second, first}));
}

TEST_F(Logged_test, unreadable_files_play_nothing_and_keep_the_playing_sound)
{
    std::string sound = folder_.file("sound.wav"), text = folder_.file("text.wav");
    Write_file(sound, Wav_bytes(300));
    Write_file(text, "plain text");

    std::string missing = folder_.file("missing.wav");
    EXPECT_EQ(sndPlaySoundA(sound.c_str(), SND_ASYNC | SND_NOSTOP), 1);
    EXPECT_EQ(sndPlaySoundA(text.c_str(), SND_ASYNC), 0);
    EXPECT_EQ(sndPlaySoundA(missing.c_str(), SND_ASYNC | SND_NODEFAULT), 0);
    EXPECT_TRUE(Sound_Playing());
    EXPECT_EQ(Logged("sound"), std::vector<std::string>{sound});
    // The beep stands in for a file that cannot be played, unless the caller asked for none;
    // while a sound plays, a new one with SND_NOSTOP is dropped without a beep.
    EXPECT_EQ(Logged("beep"), std::vector<std::string>{text});
    EXPECT_EQ(sndPlaySoundA(missing.c_str(), SND_ASYNC | SND_NOSTOP), 0);
    EXPECT_EQ(Logged("beep"), std::vector<std::string>{text});
    Wait_until_quiet();
    EXPECT_EQ(sndPlaySoundA(missing.c_str(), SND_ASYNC | SND_NOSTOP), 0);
    EXPECT_EQ(Logged("beep"), (std::vector<std::string>{text, missing}));
}

// Without the log the sound goes to the audio device; with none (as on a build machine) the
// call still succeeds and the timing holds.
TEST(Sound_device, playing_without_the_log_succeeds_with_or_without_a_device)
{
    unsetenv("SKYRELL_TEST_LOG");
    ASSERT_FALSE(Testseam_Logging());
    Temp_dir folder;
    std::string first = folder.file("first.wav"), second = folder.file("second.wav");
    Write_file(first, Wav_bytes(300));
    Write_file(second, Wav_bytes(100));

    EXPECT_EQ(sndPlaySoundA(first.c_str(), SND_ASYNC | SND_NOSTOP), 1);
    EXPECT_EQ(sndPlaySoundA(second.c_str(), SND_ASYNC | SND_NOSTOP), 0);
    Wait_until_quiet();
    EXPECT_EQ(sndPlaySoundA(second.c_str(), SND_ASYNC | SND_NOSTOP), 1);
    EXPECT_EQ(sndPlaySoundA(nullptr, 0), 1);
}

}  // namespace
