// Writes the program's two default sounds as 16-bit mono PCM wave files:
//   wavsynth open <file>   a short creak rising in pitch (a door opening)
//   wavsynth slam <file>   a low thud with a quick rattle (a door closing)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Deterministic noise so every build makes byte-identical files.
double Noise(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
}

std::vector<double> Creak()
{
    const int count = kRate * 6 / 10;
    std::vector<double> samples(count);
    uint32_t seed = 7;
    double phase = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / count;
        const double frequency = 180.0 + 520.0 * t * t;
        phase += 2.0 * kPi * frequency / kRate;
        // A creak is a buzz whose loudness stutters.
        const double buzz = std::sin(phase) + 0.5 * std::sin(3.0 * phase) + 0.15 * Noise(seed);
        const double stutter = 0.6 + 0.4 * std::sin(2.0 * kPi * 23.0 * t);
        const double envelope = std::sin(kPi * t);
        samples[i] = 0.35 * buzz * stutter * envelope;
    }
    return samples;
}

std::vector<double> Thud()
{
    const int count = kRate * 45 / 100;
    std::vector<double> samples(count);
    uint32_t seed = 11;
    for (int i = 0; i < count; ++i)
    {
        const double seconds = static_cast<double>(i) / kRate;
        const double body = std::sin(2.0 * kPi * 62.0 * seconds) * std::exp(-seconds * 9.0);
        const double knock = Noise(seed) * std::exp(-seconds * 40.0);
        const double rattle = std::sin(2.0 * kPi * 310.0 * seconds) * std::exp(-seconds * 18.0) *
                              (0.5 + 0.5 * std::sin(2.0 * kPi * 31.0 * seconds));
        samples[i] = 0.7 * body + 0.35 * knock + 0.15 * rattle;
    }
    return samples;
}

void PutLittleEndian(std::vector<unsigned char>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

bool WriteWave(const char* path, const std::vector<double>& samples)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittleEndian(out, 16, 4); // format chunk size
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, 1, 2);  // mono
    PutLittleEndian(out, kRate, 4);
    PutLittleEndian(out, kRate * 2, 4); // bytes per second
    PutLittleEndian(out, 2, 2);         // block align
    PutLittleEndian(out, 16, 2);        // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLittleEndian(out, dataBytes, 4);
    for (double sample : samples)
    {
        const double clipped = sample > 1.0 ? 1.0 : (sample < -1.0 ? -1.0 : sample);
        PutLittleEndian(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767.0))), 2);
    }

    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "open") != 0 && std::strcmp(argv[1], "slam") != 0))
    {
        std::fprintf(stderr, "usage: %s open|slam <file.wav>\n", argv[0]);
        return 2;
    }
    const std::vector<double> samples = std::strcmp(argv[1], "open") == 0 ? Creak() : Thud();
    if (!WriteWave(argv[2], samples))
    {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
