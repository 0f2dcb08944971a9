/*
 * Synthesises the prompt chime as doubles at 22050 Hz by mixing bell notes into one growing
 * buffer. It then writes them as a 16-bit mono PCM WAV behind a hand-built 44-byte header.
 * generate adds two overlapping notes and writes the result.
 */
#include "resources/generator/Sounds.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace Sounds {
namespace {
constexpr int kRate = 22050;

// A bell-like note: a sine with a little of its octave and twelfth, a soft
// attack and an exponential fade.
void addNote(std::vector<double>& out, double start, double frequency, double length, double gain) {
    const int from = int(start * kRate), count = int(length * kRate);
    // The buffer only grows, so a later note that ends sooner mixes into samples already there.
    if (int(out.size()) < from + count)
        out.resize(from + count, 0.0);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        // A 6 ms linear attack avoids a click at the note's start; exp(−7t) fades it.
        const double attack = std::min(1.0, t / 0.006);
        const double envelope = attack * std::exp(-t * 7.0);
        const double w = 2 * std::numbers::pi * frequency * t;
        out[from + i] += gain * envelope * (std::sin(w) + 0.35 * std::sin(2 * w) + 0.12 * std::sin(3 * w));
    }
}

bool writeWav(const QString& path, const std::vector<double>& samples) {
    QByteArray data;
    for (double s : samples) {
        // Overlapping notes can add past ±1, so samples are clamped before scaling. The 32000
        // factor keeps the peak just under the 16-bit limit of 32767. Each sample is written low
        // byte first.
        const qint16 v = qint16(std::lround(std::clamp(s, -1.0, 1.0) * 32000));
        data.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    QByteArray header("RIFF");
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        header.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        header.append(b, 2);
    };
    // The RIFF size is the file length minus 8: the 36 header bytes after this field plus the
    // data.
    u32(36 + quint32(data.size()));
    header.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    // Byte rate is kRate × 2 bytes per sample. It is followed by block align 2 and 16 bits per
    // sample.
    u32(kRate * 2);
    u16(2);
    u16(16);
    header.append("data");
    u32(quint32(data.size()));
    QFile file(path);
    // Fails if the file cannot be opened or the write is short.
    if (!file.open(QIODevice::WriteOnly) || file.write(header + data) != header.size() + data.size()) {
        std::fprintf(stderr, "posterly_resgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}
} // namespace

bool generate(const QString& folder) {
    // The buffer ends at the later note's end, 0.09 + 0.60 = 0.69 s, which is 15214 samples.
    std::vector<double> chime;
    addNote(chime, 0.00, 1046.5, 0.45, 0.32); // C6
    addNote(chime, 0.09, 1568.0, 0.60, 0.30); // G6
    return writeWav(folder + "/right_answer.wav", chime);
}
} // namespace Sounds
