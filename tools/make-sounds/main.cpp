// make-sounds: writes the program's sounds, synthesised here, as 16-bit mono PCM .wav files.
//
//   make-sounds FOLDER
//
// chirp.wav          a short double chirp: the default sound of an alarm and of an advisory
//                    level
//
// The sound is made from sine waves and envelopes only; nothing is taken from elsewhere.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

using Samples = std::vector<double>;

// A tone whose frequency glides from f0 to f1, with a short attack and an exponential decay.
void Add_tone(Samples &out, double start_s, double length_s, double f0, double f1,
              double volume, double decay_per_s)
{
    std::size_t first = static_cast<std::size_t>(start_s * Rate);
    std::size_t count = static_cast<std::size_t>(length_s * Rate);
    if (out.size() < first + count)
        out.resize(first + count, 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; i++) {
        double t = static_cast<double>(i) / Rate;
        double frequency = f0 + (f1 - f0) * t / length_s;
        phase += 2.0 * Pi * frequency / Rate;
        double attack = std::fmin(1.0, t / 0.005);
        double release = std::fmin(1.0, (length_s - t) / 0.01);
        double envelope = attack * release * std::exp(-decay_per_s * t);
        // a little of the octave above gives the chimes a bell-like colour
        double wave = std::sin(phase) + 0.25 * std::sin(2.0 * phase);
        out[first + i] += volume * envelope * wave / 1.25;
    }
}

Samples Chirp()
{
    Samples s;
    Add_tone(s, 0.00, 0.12, 2000, 4200, 0.6, 8);
    Add_tone(s, 0.17, 0.12, 2000, 4200, 0.6, 8);
    return s;
}

void Put(std::string &bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; i++)
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

bool Write_wav(const std::string &path, const Samples &samples)
{
    std::string data;
    for (double sample : samples) {
        double clipped = std::fmax(-1.0, std::fmin(1.0, sample));
        Put(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(clipped * 32000)), 2);
    }
    std::string bytes = "RIFF";
    Put(bytes, static_cast<std::uint32_t>(36 + data.size()), 4);
    bytes += "WAVEfmt ";
    Put(bytes, 16, 4);
    Put(bytes, 1, 2);               // PCM
    Put(bytes, 1, 2);               // mono
    Put(bytes, Rate, 4);
    Put(bytes, Rate * 2, 4);        // bytes per second
    Put(bytes, 2, 2);               // bytes per sample frame
    Put(bytes, 16, 2);              // bits per sample
    bytes += "data";
    Put(bytes, static_cast<std::uint32_t>(data.size()), 4);
    bytes += data;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sounds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Sound {
        const char *name;
        Samples (*make)();
    } sounds[] = {{"chirp.wav", Chirp}};
    for (const Sound &sound : sounds) {
        std::string path = folder + "/" + sound.name;
        if (!Write_wav(path, sound.make())) {
            std::fprintf(stderr, "make-sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
