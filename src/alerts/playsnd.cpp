// The small sound player: a .wav file played without waiting for it and without cutting off
// a sound that is already playing.
#include "alerts/alerts.h"

#include "platform/sound.h"

// Whatever happens (no such file, a sound still playing, no audio device) the caller carries
// on: a sound is never worth stopping the program for.
int CVI_PlaySound(const char *file)
{
    sndPlaySoundA(file, SND_ASYNC | SND_NOSTOP);
    return 0;
}

int CVI_StopCurrentSound()
{
    return sndPlaySoundA(nullptr, 0);
}
