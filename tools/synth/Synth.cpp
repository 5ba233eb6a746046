// Writes the game's sound effects as 16-bit mono WAV files into the folder given
// on the command line. Every sound is a few decaying tones and noise bursts, so
// the sounds are ours and the build needs no recorded audio.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr float TAU = 2 * std::numbers::pi_v<float>;

enum class Wave { Sine, Triangle, Square };

// The tone and noise methods add a layer and return the object itself, so calls can be chained and
// layers may overlap in time. The length is fixed at construction, and whatever part of a layer
// runs past the end is dropped.
struct Sound {
    // Mono samples at RATE per second, zero until a layer is added. Sums may go beyond 1 here,
    // because Write scales the finished sound.
    std::vector<float> samples;

    explicit Sound(float seconds) : samples(static_cast<size_t>(seconds * RATE)) {}

    // A tone from `start` for `length` seconds, gliding from `freq` to
    // `freq * glide`, with a 5 ms attack and an exponential decay.
    Sound& Tone(float start, float length, float freq, float amp, float decay,
                Wave wave = Wave::Sine, float glide = 1) {
        // Counted in cycles, not radians. It is accumulated sample by sample because the frequency
        // may change on the way; computing it as f * t would give the wrong pitch during a glide.
        float phase = 0;
        size_t first = static_cast<size_t>(start * RATE);
        size_t count = static_cast<size_t>(length * RATE);
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
            float t = static_cast<float>(i) / RATE;
            // The glide is geometric, so equal times give equal musical intervals: 260 Hz with
            // glide 0.6 passes about 201 Hz halfway and ends near 156 Hz.
            float f = freq * std::pow(glide, t / length);
            phase += f / RATE;
            float x = phase - std::floor(phase);
            // x is the position within the cycle, from 0 up to 1. The triangle runs from 1 at x =
            // 0 to -1 at x = 0.5 and back; the square stays at 0.6 because at equal peak it sounds
            // louder than the others.
            float v = wave == Wave::Sine       ? std::sin(TAU * x)
                      : wave == Wave::Triangle ? 4 * std::abs(x - 0.5f) - 1
                                               : (x < 0.5f ? 0.6f : -0.6f);
            float envelope = std::min(1.0f, t / 0.005f) * std::exp(-decay * t);
            // A linear fade over the last 10 ms. A slow decay is still audible at the end of the
            // tone (decay 0.5 over 4 s leaves about 0.14), and cutting it there would click.
            float release = std::min(1.0f, (length - t) / 0.01f);
            samples[first + i] += amp * v * envelope * release;
        }
        return *this;
    }

    // A bell: a tone with two quieter partials.
    Sound& Bell(float start, float length, float freq, float amp, float decay) {
        // The partials are not whole multiples of the base frequency, which gives the metallic
        // colour. They also die away sooner, so the strike is bright and the ring is nearly pure:
        // 440 Hz adds 1214 Hz and 2376 Hz.
        Tone(start, length, freq, amp, decay);
        Tone(start, length * 0.7f, freq * 2.76f, amp * 0.25f, decay * 1.6f);
        return Tone(start, length * 0.5f, freq * 5.4f, amp * 0.1f, decay * 2.5f);
    }

    // Noise through a one-pole low-pass whose cut-off moves from `from` to `to` Hz.
    Sound& Noise(float start, float length, float amp, float decay, float from, float to) {
        // Seeded from the timing alone, so a rerun produces the same noise. Bursts with equal
        // start and length share one random sequence.
        std::minstd_rand random(static_cast<unsigned>(start * 1000 + length * 7919));
        std::uniform_real_distribution<float> white(-1, 1);
        float low = 0;
        size_t first = static_cast<size_t>(start * RATE);
        size_t count = static_cast<size_t>(length * RATE);
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
            float t = static_cast<float>(i) / RATE;
            float cutoff = from + (to - from) * t / length;
            // Smoothing factor of the filter, between 0 and 1 for a positive cut-off: about 0.58
            // at 6000 Hz and 0.04 at 300 Hz. A small factor makes low follow the noise slowly,
            // which dulls and also quietens it.
            float k = 1 - std::exp(-TAU * cutoff / RATE);
            low += k * (white(random) - low);
            float envelope = std::min(1.0f, t / 0.003f) * std::exp(-decay * t);
            samples[first + i] += amp * low * envelope * std::min(1.0f, (length - t) / 0.01f);
        }
        return *this;
    }
};

// Equal temperament: each 12 semitones double the frequency, so 0 is 440 Hz, 12 is 880 Hz and -9
// is about 261.6 Hz.
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12);
}

bool Write(const std::filesystem::path& file, const Sound& sound) {
    float peak = 0;
    for (float s : sound.samples) {
        peak = std::max(peak, std::abs(s));
    }
    // Every sound is brought to the same peak, so amplitudes matter only relative to other layers
    // of the same sound. Silence keeps gain 1 to avoid dividing by zero.
    float gain = peak > 0 ? 0.8f / peak : 1;
    std::vector<std::int16_t> pcm;
    pcm.reserve(sound.samples.size());
    for (float s : sound.samples) {
        // tanh rounds off the peaks and stays within -1 to 1, so the cast cannot overflow. The
        // peak of 0.8 becomes about 0.664, or 21758.
        pcm.push_back(static_cast<std::int16_t>(std::tanh(s * gain) * 32767));
    }
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the host's byte order, while WAV fields are little-endian, so this relies
    // on a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte start: 36 remaining header bytes plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // A 16-byte format block follows: PCM, one channel, sample rate, bytes per second, bytes per
    // frame, bits per sample. Changing the sample type or channel count means changing these
    // together.
    u32(16);
    u16(1);
    u16(1);
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    return static_cast<bool>(out);
}

// Each note rings for step + tail, overlapping the next ones, and the last ends exactly with the
// sound: four notes at 0.07 with tail 0.35 give 0.63 s, the last starting at 0.21.
Sound Arpeggio(const std::vector<int>& notes, float step, float tail, float amp) {
    Sound s(step * static_cast<float>(notes.size()) + tail);
    for (size_t i = 0; i < notes.size(); ++i) {
        s.Bell(step * static_cast<float>(i), step + tail, Note(notes[i]), amp, 6);
    }
    return s;
}

// A piece of music: a chord per bar under a bass, an arpeggio and a tune. Every
// note dies away inside its piece, so pieces can follow each other, or themselves,
// without a gap or a click.
struct Piece {
    float beat;                            // seconds
    std::vector<std::vector<int>> chords;  // one per bar of four beats, root first
    std::vector<int> scale;                // the tune's notes, semitones from A4
    unsigned seed;                         // the tune's shape
};

// A tune of two-bar phrases in the form A A' B A: a walk over the scale whose
// steps come from `seed`, resting on the chord's root at the end of each phrase.
std::vector<int> Tune(const Piece& piece, size_t bars) {
    std::minstd_rand random(piece.seed);
    auto phrase = [&] {
        std::vector<int> steps(8);
        int at = static_cast<int>(piece.scale.size()) / 2;
        for (int& step : steps) {
            at = std::clamp(at + static_cast<int>(random() % 5) - 2, 0,
                            static_cast<int>(piece.scale.size()) - 1);
            step = at;
        }
        return steps;
    };
    std::vector<int> a = phrase(), b = phrase();
    std::vector<int> a2 = a;
    std::reverse(a2.begin() + 4, a2.end());
    const std::vector<int>* form[] = {&a, &a2, &b, &a};
    std::vector<int> notes;
    for (size_t bar = 0; bar < bars; bar += 2) {
        const std::vector<int>& steps = *form[(bar / 2) % 4];
        for (int step : steps) {
            notes.push_back(piece.scale[static_cast<size_t>(step)]);
        }
    }
    return notes;
}

Sound Music(const Piece& piece, int rounds) {
    const float bar = piece.beat * 4;
    const size_t bars = piece.chords.size() * static_cast<size_t>(rounds);
    const std::vector<int> tune = Tune(piece, bars);
    Sound s(bar * static_cast<float>(bars));
    for (size_t i = 0; i < bars; ++i) {
        const std::vector<int>& chord = piece.chords[i % piece.chords.size()];
        const float start = bar * static_cast<float>(i);
        const bool last = i + 1 == bars;
        // The last bar holds its chord and lets it fade before the piece ends.
        s.Tone(start, bar, Note(chord[0] - 24), 0.3f, last ? 2.5f : 0.6f, Wave::Triangle);
        for (int beat = 0; beat < (last ? 1 : 8); ++beat) {
            int note = chord[static_cast<size_t>(beat) % chord.size()] + (beat >= 4 ? 12 : 0);
            float at = start + static_cast<float>(beat) * piece.beat / 2;
            s.Bell(at, piece.beat / 2, Note(note - 12), 0.12f, 6);
        }
        // The tune plays from the second round of chords on, two notes a bar
        // quieter in every third round so the piece breathes.
        const size_t round = i / piece.chords.size();
        if (round == 0 || last) {
            continue;
        }
        const float amp = round % 3 == 2 ? 0.1f : 0.2f;
        for (int half = 0; half < 2; ++half) {
            int note = tune[i * 4 + static_cast<size_t>(half) * 2];
            s.Bell(start + static_cast<float>(half) * bar / 2, bar / 2, Note(note), amp, 3.5f);
        }
        for (int beat = 1; beat < 4; beat += 2) {
            s.Noise(start + static_cast<float>(beat) * piece.beat, 0.05f, 0.05f, 60, 7000, 3000);
        }
    }
    return s;
}

// Two pieces of a little over a minute each, in keys that sit well side by side:
// the game plays one after the other.
Sound FirstMusic() {
    return Music({0.5f,
                  {{3, 7, 10, 15},
                   {-2, 3, 7, 10},
                   {0, 3, 7, 12},
                   {-4, 0, 3, 8},
                   {-9, -5, -2, 3},
                   {-4, 0, 3, 7},
                   {-7, -3, 0, 5},
                   {-2, 2, 5, 10}},
                  {3, 5, 7, 10, 12, 15, 17, 19},
                  11},
                 4);
}

Sound SecondMusic() {
    return Music({0.56f,
                  {{-4, 0, 3, 8},
                   {-2, 2, 5, 10},
                   {0, 3, 7, 12},
                   {-9, -5, -2, 3},
                   {-4, 0, 3, 8},
                   {-7, -4, 0, 5},
                   {-2, 2, 5, 10},
                   {-2, 2, 5, 10}},
                  {-2, 0, 3, 5, 8, 10, 12, 15},
                  29},
                 4);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tabby_synth OUTPUT_DIR\n";
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const std::vector<std::pair<const char*, std::function<Sound()>>> sounds{
        {"btndown",
         [] {
             return Sound(0.08f)
                 .Tone(0, 0.08f, 1400, 0.5f, 60)
                 .Noise(0, 0.02f, 0.3f, 200, 6000, 2000);
         }},
        {"moveBlock",
         [] {
             return Sound(0.12f)
                 .Tone(0, 0.12f, 260, 0.7f, 30, Wave::Sine, 0.6f)
                 .Noise(0, 0.05f, 0.2f, 80, 1500, 400);
         }},
        {"merge",
         [] {
             return Sound(0.45f)
                 .Tone(0, 0.06f, 300, 0.5f, 40, Wave::Sine, 2)
                 .Bell(0.03f, 0.42f, Note(7), 0.5f, 9)
                 .Bell(0.09f, 0.36f, Note(14), 0.35f, 10);
         }},
        {"comboMerge", [] { return Arpeggio({7, 11, 14, 19}, 0.07f, 0.35f, 0.45f); }},
        {"flashMerge",
         [] {
             return Sound(0.45f)
                 .Tone(0, 0.4f, 90, 0.4f, 6, Wave::Square, 3)
                 .Noise(0, 0.45f, 0.6f, 7, 9000, 1500);
         }},
        {"getGem",
         [] {
             return Sound(0.4f)
                 .Bell(0, 0.4f, Note(19), 0.5f, 10)
                 .Bell(0.06f, 0.34f, Note(26), 0.35f, 11);
         }},
        {"getGift", [] { return Arpeggio({3, 7, 10, 15, 19}, 0.08f, 0.4f, 0.45f); }},
        {"levelUpgrade", [] { return Arpeggio({0, 4, 7, 12, 16, 19, 24}, 0.07f, 0.6f, 0.4f); }},
        {"upgrade",
         [] {
             return Sound(0.6f)
                 .Tone(0, 0.5f, Note(0), 0.35f, 4, Wave::Triangle, 2)
                 .Bell(0.3f, 0.3f, Note(12), 0.4f, 8);
         }},
        {"relive",
         [] {
             return Sound(0.8f)
                 .Tone(0, 0.7f, 220, 0.4f, 3, Wave::Triangle, 4)
                 .Noise(0, 0.7f, 0.15f, 3, 800, 8000)
                 .Bell(0.5f, 0.3f, Note(24), 0.4f, 8);
         }},
        {"begin",
         [] {
             return Sound(0.5f)
                 .Bell(0, 0.3f, Note(3), 0.5f, 8)
                 .Bell(0.12f, 0.38f, Note(10), 0.5f, 7);
         }},
        {"closeDialog",
         [] { return Sound(0.14f).Tone(0, 0.14f, 700, 0.5f, 30, Wave::Sine, 0.5f); }},
        {"tool1",
         [] {
             return Sound(0.7f)
                 .Noise(0, 0.7f, 0.9f, 5, 12000, 300)
                 .Tone(0, 0.6f, 70, 0.5f, 4, Wave::Sine, 0.7f);
         }},
        {"tool2",
         [] {
             return Sound(0.55f)
                 .Noise(0, 0.55f, 0.7f, 3, 300, 5000)
                 .Bell(0.35f, 0.2f, Note(17), 0.3f, 10);
         }},
        {"tool3",
         [] {
             return Sound(0.3f)
                 .Tone(0, 0.08f, 500, 0.5f, 40, Wave::Sine, 1.6f)
                 .Tone(0.1f, 0.12f, 800, 0.5f, 35, Wave::Sine, 1.6f);
         }},
        {"gameOver", [] { return Arpeggio({7, 3, 0, -5}, 0.18f, 0.6f, 0.4f); }},
        // A cat reached the top: a heavy thud under a falling growl.
        {"death",
         [] {
             return Sound(0.55f)
                 .Tone(0, 0.25f, 65, 0.8f, 10, Wave::Sine, 0.6f)
                 .Noise(0, 0.2f, 0.6f, 14, 2500, 150)
                 .Tone(0.04f, 0.5f, 196, 0.3f, 5, Wave::Square, 0.5f);
         }},
        {"music", FirstMusic},
        {"music2", SecondMusic},
    };
    for (const auto& [name, make] : sounds) {
        if (!Write(dir / (std::string(name) + ".wav"), make())) {
            std::cerr << "tabby_synth: cannot write " << (dir / name).string() << ".wav\n";
            return 1;
        }
    }
    return 0;
}
