#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QResource>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/cards.h"
#include "tests/media/media_files.h"
#include "ui/media/sound_effects.h"
#include "words/words.h"

namespace kavra {
namespace {

using media::test::ParseWav;
using media::test::WavInfo;

const QString kBuiltLibrary = QStringLiteral(KAVRA_VOICE_LIBRARY);

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "kavra_voice_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(VoiceLibrary, EveryCardIsSpokenInEveryLanguageAtASaneLengthAndLevel) {
    // Names as the game forms them, so a library packed under other names fails here.
    ASSERT_TRUE(QResource::registerResource(kBuiltLibrary)) << KAVRA_VOICE_LIBRARY;
    QSet<QByteArray> sounds;
    for (int language = 0; language < kLanguageCount; ++language) {
        for (int number = 1; number <= kDeckSize; ++number) {
            const std::string name = VoiceName(NameStem(CardTextOfNumber(number)), language);
            SCOPED_TRACE(name);
            const QByteArray bytes = ReadAll(QStringLiteral(":/") + QString::fromStdString(name));
            ASSERT_FALSE(bytes.isEmpty());
            const WavInfo wav = ParseWav(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            ASSERT_TRUE(wav.valid) << wav.error;
            // The speech synthesiser's own rate: more would double the library and add nothing.
            EXPECT_EQ(wav.channels, 1);
            EXPECT_EQ(wav.sampleRate, 22050);
            EXPECT_GE(wav.Seconds(), 0.3);
            EXPECT_LE(wav.Seconds(), 3.0);
            // Levelled to a peak near -3 dBFS: a silent or barely audible card shows here, and so does a
            // lone click in silence (loud peak, next to no energy).
            EXPECT_GT(wav.Peak(), 0.3);
            EXPECT_GT(wav.Rms(), 0.02);
            // Two names packed from the same file would be two equal sounds.
            sounds.insert(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
        }
    }
    EXPECT_EQ(sounds.size(), kLanguageCount * kDeckSize) << "some cards share one sound";
    QResource::unregisterResource(kBuiltLibrary);
}

// The built library with every entry of its index after the root overwritten: the header still
// reads as sound, so only a check of the whole index tells it from a good one.
QByteArray DamagedLibrary() {
    QByteArray bytes = ReadAll(kBuiltLibrary);
    const auto number = [&](int at) {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<quint8>(bytes[at + i]);
        return static_cast<qsizetype>(value);
    };
    constexpr qsizetype kNodeBytes = 22;
    const qsizetype tree = number(8);
    if (tree + kNodeBytes < bytes.size()) std::fill(bytes.begin() + tree + kNodeBytes, bytes.end(), char(0xFF));
    return bytes;
}

// An application folder "Kavra" inside a scratch folder, with the library where a case puts it
// and, if asked, a damaged copy in the application folder.
class VoiceFolders {
public:
    enum class Place { kNone, kApplication, kParent };

    explicit VoiceFolders(Place place, bool damagedInApplication = false) {
        QDir(root_.path()).mkpath(QStringLiteral("Kavra"));
        if (place != Place::kNone) {
            const QString folder = place == Place::kApplication ? app() : root_.path();
            QFile::link(kBuiltLibrary, QDir(folder).filePath(QStringLiteral("ZuZCVoice3.dll")));
        }
        if (damagedInApplication) {
            QFile file(QDir(app()).filePath(QStringLiteral("ZuZCVoice3.dll")));
            if (file.open(QIODevice::WriteOnly)) file.write(DamagedLibrary());
        }
    }
    QString app() const { return QDir(root_.path()).filePath(QStringLiteral("Kavra")); }

private:
    QTemporaryDir root_;
};

TEST(SpeakCard, PlaysTheCardInTheVoiceLanguageFromTheApplicationFolderOrItsParent) {
    EnsureApplication();
    using Place = VoiceFolders::Place;
    const struct {
        const char* what;
        Place place;
        const char* card;
        const char* language;
        QStringList played;
    } cases[] = {
        {"library in the application folder", Place::kApplication, "Pi5A", "Deu", {"Pi5AVoiceDeu"}},
        {"library in the parent folder", Place::kParent, "Kr3Q", "Jap", {"Kr3QVoiceJap"}},
        {"no library anywhere", Place::kNone, "Pi5A", "Deu", {}},
        {"no card (\"##\" has no stem)", Place::kParent, "", "Eng", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const VoiceFolders folders(c.place);
        SoundEffects effects;
        effects.SetQuiet(true);
        EXPECT_EQ(effects.SpeakCard(QLatin1String(c.card), QLatin1String(c.language), folders.app()), 0);
        EXPECT_EQ(effects.Played(), c.played);
    }
}

TEST(SpeakCard, WaitsTheLengthOfTheCardsOwnVoiceAndNothingForAMissingEntry) {
    EnsureApplication();
    const VoiceFolders folders(VoiceFolders::Place::kParent);
    SoundEffects effects;
    const int length = effects.SpeakCard(QStringLiteral("Ch10"), QStringLiteral("Rus"), folders.app());
    EXPECT_EQ(length, SoundEffects::DurationMs(QStringLiteral(":/Ch10VoiceRus")));
    EXPECT_GE(length, 300);
    // A language the library does not speak plays nothing and holds up nothing.
    EXPECT_EQ(effects.SpeakCard(QStringLiteral("Ch10"), QStringLiteral("Xyz"), folders.app()), 0);
}

TEST(SpeakCard, ADamagedLibraryIsNeverRead) {
    EnsureApplication();
    const struct {
        const char* what;
        VoiceFolders::Place good;
        bool speaks;
    } cases[] = {
        {"a good copy in the parent folder is spoken instead", VoiceFolders::Place::kParent, true},
        {"the damaged copy alone stays silent", VoiceFolders::Place::kNone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const VoiceFolders folders(c.good, /*damagedInApplication=*/true);
        SoundEffects effects;
        const int length = effects.SpeakCard(QStringLiteral("Pi5A"), QStringLiteral("Eng"), folders.app());
        EXPECT_EQ(length > 0, c.speaks) << length;
    }
}

}  // namespace
}  // namespace kavra
