// sound: .wav files through QSoundEffect. See sound.h.
#include "platform/sound.h"

#include "platform/runtime.h"
#include "platform/testseam.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

struct Sound_state {
    std::unique_ptr<QSoundEffect> effect;   // created at the first sound that is heard
    Clock::time_point playing_until;        // the end of the sound started last
    bool hook_added = false;
};

Sound_state &State()
{
    static Sound_state state;
    return state;
}

std::uint32_t Little_endian(const unsigned char *bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

void Stop_playing()
{
    Sound_state &state = State();
    if (state.effect)
        state.effect->stop();
    state.playing_until = Clock::time_point();
}

void Release_sound()
{
    Stop_playing();
    State().effect.reset();
}

// Plays through the default device; without one the sound simply goes unheard.
void Play_on_device(const char *path)
{
    Sound_state &state = State();
    Runtime_Application();
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    if (!state.effect) {
        state.effect = std::make_unique<QSoundEffect>();
        if (!state.hook_added) {
            Runtime_Add_shutdown_hook(Release_sound);
            state.hook_added = true;
        }
    }
    state.effect->stop();
    state.effect->setSource(QUrl::fromLocalFile(QString::fromUtf8(path)));
    state.effect->play();   // starts once the file is loaded
}

// The stand-in for the system's default sound when a file cannot be played.
void Beep_instead(const char *path)
{
    if (Testseam_Logging()) {
        Testseam_Log("beep", path);
        return;
    }
    Runtime_Application();
    QApplication::beep();
}

}  // namespace

// A .wav file is a RIFF list of chunks: "fmt " holds the format and the bytes per second,
// "data" the samples. Chunks are padded to an even size.
//   RIFF <size> WAVE | fmt  <16> <format 1> <channels> <rate> <bytes/s> ... | data <size> ...
long long Sound_Wav_length_ms(const char *path)
{
    if (!path)
        return -1;
    std::ifstream file(path, std::ios::binary);
    unsigned char header[12];
    if (!file.read(reinterpret_cast<char *>(header), 12) ||
        std::string(reinterpret_cast<char *>(header), 4) != "RIFF" ||
        std::string(reinterpret_cast<char *>(header) + 8, 4) != "WAVE")
        return -1;

    std::uint32_t bytes_per_second = 0;
    for (int chunks = 0; chunks < 64; ++chunks) {
        unsigned char chunk[8];
        if (!file.read(reinterpret_cast<char *>(chunk), 8))
            return -1;
        std::string id(reinterpret_cast<char *>(chunk), 4);
        std::uint32_t size = Little_endian(chunk + 4, 4);
        if (id == "fmt ") {
            unsigned char format[16];
            if (size < 16 || !file.read(reinterpret_cast<char *>(format), 16))
                return -1;
            std::uint32_t encoding = Little_endian(format, 2);
            // PCM, floating point, or the extensible header that wraps them.
            if (encoding != 1 && encoding != 3 && encoding != 0xFFFE)
                return -1;
            bytes_per_second = Little_endian(format + 8, 4);
            file.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (id == "data") {
            if (bytes_per_second == 0)
                return -1;
            return static_cast<long long>(size) * 1000 / bytes_per_second;
        } else {
            file.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
    }
    return -1;
}

bool Sound_Playing()
{
    return Clock::now() < State().playing_until;
}

int sndPlaySoundA(const char *path, unsigned int flags)
{
    if (!path) {
        Stop_playing();
        return 1;
    }
    if ((flags & SND_NOSTOP) && Sound_Playing())
        return 0;
    long long length_ms = Sound_Wav_length_ms(path);
    if (length_ms < 0) {
        if (!(flags & SND_NODEFAULT))
            Beep_instead(path);
        return 0;
    }

    Stop_playing();
    if (Testseam_Logging())
        Testseam_Log("sound", path);
    else
        Play_on_device(path);
    State().playing_until = Clock::now() + std::chrono::milliseconds(length_ms);
    return 1;
}
