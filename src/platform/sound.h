// sound: playing a .wav file without waiting for it.
//
// Provides:
//   sndPlaySoundA, SND_SYNC, SND_ASYNC, SND_NODEFAULT, SND_NOSTOP
//
// Differences from the original platform:
//   - backed by Qt Multimedia (QSoundEffect). Every sound plays asynchronously, SND_ASYNC or
//     not: the program never waits for a sound;
//   - "a sound is playing" is timed from the file itself (its length in the .wav header), not
//     from the audio device, so SND_NOSTOP drops a new sound for exactly as long as the
//     previous one lasts, with or without a device;
//   - no audio device is no error: the call succeeds and nothing is heard;
//   - a file that cannot be read as a PCM .wav fails (result 0); without SND_NODEFAULT the
//     desktop's beep stands in for it, as the system default sound did (under the test log
//     it is written as "beep<TAB>path");
//   - sndPlaySoundA(nullptr, 0) stops the sound being played;
//   - under the test log (SKYRELL_TEST_LOG) a sound that would play is written as
//     "sound<TAB>path" and not played; a dropped one is not written.
#pragma once

constexpr unsigned int SND_SYNC = 0x0000;
constexpr unsigned int SND_ASYNC = 0x0001;
constexpr unsigned int SND_NODEFAULT = 0x0002;   // no beep for a file that cannot be played
constexpr unsigned int SND_NOSTOP = 0x0010;      // keep a playing sound; drop the new one

// 1 when the sound was started (or stopped, for a null path), 0 when it was dropped or the
// file is not a playable .wav (then the beep sounds unless SND_NODEFAULT is given).
int sndPlaySoundA(const char *path, unsigned int flags);

// For tests: whether a sound counts as playing, and its length in milliseconds as read from
// a .wav file's header (-1 when the file is not a PCM .wav).
bool Sound_Playing();
long long Sound_Wav_length_ms(const char *path);
