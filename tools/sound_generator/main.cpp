// Synthesises the music and the sound effects. Placeholder for now: quiet tones.
#include <QDir>
#include <QFile>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

bool WriteCaf(const QString& name, const std::vector<short>& stereo)
{
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(name.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    sf_writef_short(file, stereo.data(), sf_count_t(stereo.size() / 2));
    return sf_close(file) == 0;
}

std::vector<short> Tone(double seconds, double hz)
{
    std::vector<short> out;
    const int n = int(seconds * 44100);
    for (int i = 0; i < n; ++i) {
        const short v = short(3000 * std::sin(2 * M_PI * hz * i / 44100.0));
        out.push_back(v);
        out.push_back(v);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("sounds");
    QDir().mkpath(dir);
    std::vector<short> effects;
    QByteArray list = "0\n";
    for (int i = 0; i < 6; ++i) {
        const auto tone = Tone(0.5, 440 + 110 * i);
        effects.insert(effects.end(), tone.begin(), tone.end());
        list += QByteArray::number(qint64(effects.size() / 2 * 1000 / 44100)) + "\n";
    }
    QFile txt(dir + "/sound_effects_001.txt");
    const bool ok = WriteCaf(dir + "/background_music_001.caf", Tone(30, 220))
        && WriteCaf(dir + "/sound_effects_001.caf", effects) && txt.open(QIODevice::WriteOnly)
        && txt.write(list) == list.size();
    if (!ok)
        std::fprintf(stderr, "cannot write the sounds into %s\n", qPrintable(dir));
    return ok ? 0 : 1;
}
