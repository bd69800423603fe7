/*
 * Checks that a sound's length is read from its WAV header and, when the built-in resources are
 * compiled in, that table sounds play without blocking. Wav and Little32 build each header byte by
 * byte, so every expected millisecond value follows from the byte rate and the data bytes actually
 * present. The resource test needs an application object and the resources set up before any ":/"
 * path is read.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <string>

#include "ui/media/sound_effects.h"
#include "ui/media/wav_info.h"

#if __has_include("ui/resources/resources.h")
#include "ui/resources/resources.h"
// Defined only when the resources header exists, so the SoundEffects test below is compiled only
// in builds that carry the built-in sounds.
#define KAVRA_MEDIA_TEST_RESOURCES 1
#endif

namespace kavra {
namespace {

// Lays the value out low byte first, as RIFF sizes are stored: 0x0000000C gives the bytes 0C 00 00
// 00.
std::string Little32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A RIFF/WAVE header with an optional extra chunk before "data" and `dataBytes` of silence.
std::string Wav(std::uint32_t byteRate, std::uint32_t declaredData, std::uint32_t dataBytes, bool extraChunk) {
    // The 16-byte fmt chunk holds byteRate / 2 in the field before the byte rate, so 44100 puts
    // 22050 there.
    std::string fmt = std::string("\x01\x00\x01\x00", 4) + Little32(byteRate / 2) + Little32(byteRate) +
                      std::string("\x02\x00\x10\x00", 4);
    std::string body = "WAVE" + std::string("fmt ") + Little32(16) + fmt;
    // A 3-byte chunk is followed by one pad byte, because RIFF pads odd chunks to an even length.
    // A reader that skips only 3 bytes lands one byte short of "data".
    if (extraChunk) body += "LIST" + Little32(3) + "abc" + std::string(1, '\0');
    // declaredData is what the header claims and dataBytes is what actually follows, so the two
    // can differ, as in the cut-file case.
    body += "data" + Little32(declaredData) + std::string(dataBytes, '\0');
    // The RIFF size counts everything after itself, starting with "WAVE".
    return "RIFF" + Little32(static_cast<std::uint32_t>(body.size())) + body;
}

// Expected values are data bytes over byte rate, in ms: 22050 / 44100 gives 500 ms, 250 / 1000
// gives 250 ms, and 1 / 3000 is a third of a millisecond, which rounds up to 1. A value of -1
// marks a header that cannot be read.
TEST(WavDuration, FromTheHeaderOfTheSoundItself) {
    struct Case {
        const char* what;
        std::string bytes;
        int expected;
    } cases[] = {
        {"half a second", Wav(44100, 22050, 22050, false), 500},
        {"an odd chunk before the data is skipped with its pad byte", Wav(1000, 250, 250, true), 250},
        {"a cut data chunk counts what is there", Wav(1000, 5000, 100, false), 100},
        {"rounded up", Wav(3000, 1, 1, false), 1},
        {"no RIFF", "RIFX" + Wav(1000, 10, 10, false).substr(4), -1},
        {"too short", "RIFF", -1},
        {"data before fmt", "RIFF" + Little32(12) + "WAVEdata" + Little32(0), -1},
        {"zero byte rate", Wav(0, 10, 10, false), -1},
    };
    // The cut case declares 5000 bytes but holds 100, and expects 100 ms, so the length comes from
    // the bytes present rather than the declared size.
    for (const Case& c : cases) EXPECT_EQ(WavDurationMs(c.bytes), c.expected) << c.what;
}

#ifdef KAVRA_MEDIA_TEST_RESOURCES
TEST(SoundEffects, EveryTableSoundIsBuiltInAndAWaitLastsItsLength) {
    // These are static because QApplication keeps referring to argc and argv after construction.
    // The application is made only if none exists yet, and it is never deleted.
    static int argc = 1;
    static char name[] = "kavra_table_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    InitResources();
    for (const char* sound : {"WTasoKo", "WDing_1", "WPlMore", "WDiPass", "WPrik_1", "WPrik_2", "WPrik_3", "WKoGutX",
                              "WKoBadX", "WKoGood", "WKoBads"}) {
        // Each sound is looked up as ":/" plus its name and must read as longer than 0 ms and
        // shorter than 5000 ms.
        const int length = SoundEffects::DurationMs(QStringLiteral(":/") + QString::fromLatin1(sound));
        EXPECT_GT(length, 0) << sound;
        EXPECT_LT(length, 5000) << sound;
    }
    // Playing never blocks, with or without an audio device; a wait lasts the sound's own length.
    SoundEffects effects;
    const int length = SoundEffects::DurationMs(QStringLiteral(":/WDing_1"));
    QElapsedTimer clock;
    clock.start();
    // PlayEffect returns the pause to wait in ms, here the sound's full length, and must return
    // within a second.
    EXPECT_EQ(effects.PlayEffect(QStringLiteral("WDing_1")), length);
    EXPECT_LT(clock.elapsed(), 1000);
    // soundOn is asked at play time, and answering false makes the result 0.
    effects.soundOn = [] { return false; };
    EXPECT_EQ(effects.PlayEffect(QStringLiteral("WDing_1")), 0) << "sound off: no sound and no pause";
    effects.soundOn = [] { return true; };
    // Quiet mode also gives 0 while soundOn answers true.
    effects.SetQuiet(true);
    EXPECT_EQ(effects.PlayEffect(QStringLiteral("WDing_1")), 0) << "quiet: no pause";
}
#endif

}  // namespace
}  // namespace kavra
