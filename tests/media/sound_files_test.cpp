// The built sound effects: present, playable, short enough for where they play, equally loud,
// never clipped, each its own sound, and the same bytes on every build.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "media_files.h"

namespace fs = std::filesystem;
using kavra::media::test::ParseWav;
using kavra::media::test::ReadBytes;

namespace {

struct SoundCase {
    const char* name;
    double maxSeconds;  // effects that block the game or repeat each second must stay short
};

// Waiting effects pace every action and card; the clock ticks repeat once a second.
constexpr double kWaiting = 0.6, kTick = 0.3, kEvent = 3.0;

const SoundCase kSounds[] = {
    {"WTasoKo", kEvent},   {"WDing_1", kWaiting}, {"WPlMore", kWaiting}, {"WDiPass", kWaiting}, {"WPrik_1", kWaiting},
    {"WPrik_2", kWaiting}, {"WPrik_3", kWaiting}, {"WKoGutX", kEvent},   {"WKoBadX", kEvent},   {"WKoGood", kEvent},
    {"WKoBads", kEvent},   {"WFiBest", kEvent},   {"WFiGood", kEvent},   {"WFiBads", kEvent},   {"WOpenFo", kEvent},
    {"WToMenK", kEvent},   {"WWrongs", kEvent},   {"STimerA", kTick},    {"STimerB", kTick},
};

std::string SoundPath(const std::string& name) { return std::string(KAVRA_MEDIA_DIR) + "/" + name + ".wav"; }

class SoundFile : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundFile, IsAShortLevelledMonoWave) {
    const SoundCase& sound = GetParam();
    const auto wav = ParseWav(ReadBytes(SoundPath(sound.name)));
    ASSERT_TRUE(wav.valid) << sound.name << ": " << wav.error;
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_GE(wav.Seconds(), 0.04) << sound.name;
    EXPECT_LE(wav.Seconds(), sound.maxSeconds) << sound.name;
    EXPECT_LT(wav.Peak(), 0.95) << sound.name << " comes too close to clipping";
    EXPECT_GT(wav.Peak(), 0.2) << sound.name << " is nearly silent";
    // One loudness for all: the quietest and loudest differ by less than about 6 dB.
    EXPECT_GT(wav.Rms(), 0.07) << sound.name;
    EXPECT_LT(wav.Rms(), 0.14) << sound.name;
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundFile, testing::ValuesIn(kSounds),
                         [](const auto& sound) { return std::string(sound.param.name); });

TEST(SoundFiles, EveryEffectSoundsDifferent) {
    std::set<std::vector<std::int16_t>> seen;
    for (const SoundCase& sound : kSounds) {
        EXPECT_TRUE(seen.insert(ParseWav(ReadBytes(SoundPath(sound.name))).samples).second)
            << sound.name << " repeats another effect";
    }
}

int MakeSound(const fs::path& recipe, const fs::path& out, const fs::path& work) {
    const std::string command = std::string("\"") + KAVRA_CMAKE + "\" -DSOX=" + KAVRA_SOX + " -DRECIPE=\"" +
                                recipe.string() + "\" -DOUT=\"" + out.string() + "\" -DWORK=\"" + work.string() +
                                "\" -P \"" + KAVRA_MAKE_SOUND_SCRIPT + "\" > \"" + (work.string() + ".log") + "\" 2>&1";
    return std::system(command.c_str());
}

class SoundRecipe : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kavra_media_sound_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(SoundRecipe, SameRecipeGivesTheSameBytes) {
    // The riffle uses noise, the part most likely to differ between runs.
    const fs::path recipe = fs::path(KAVRA_ASSETS_DIR) / "sound" / "WTasoKo.sound";
    ASSERT_EQ(MakeSound(recipe, dir_ / "a.wav", dir_ / "work"), 0);
    ASSERT_EQ(MakeSound(recipe, dir_ / "b.wav", dir_ / "work"), 0);
    const auto first = ReadBytes((dir_ / "a.wav").string());
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, ReadBytes((dir_ / "b.wav").string()));
    EXPECT_EQ(first, ReadBytes(SoundPath("WTasoKo")));
}

TEST_F(SoundRecipe, RecipeErrorsStopTheBuild) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"layer 0 synth 0.1 sine 440\nloudness 3\n", "unknown keyword"},
        {"# only a comment\nfinish reverb\n", "no layer"},
        {"layer 0 synth 0.1 nosuchwave 440\n", "sox refuses the effect"},
    };
    for (const auto& c : cases) {
        const fs::path recipe = dir_ / "bad.sound";
        std::ofstream(recipe) << c.text;
        EXPECT_NE(MakeSound(recipe, dir_ / "bad.wav", dir_ / "work"), 0) << c.why;
        EXPECT_FALSE(fs::exists(dir_ / "bad.wav")) << c.why;
    }
}

}  // namespace
