// The radio window against a radio on a temporary folder and a stream fake.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "records/codec1251.h"
#include "tests/media/fake_audio_streams.h"
#include "ui/windows/radio_stations_window.h"

namespace kavra {
namespace {

// Four stations: two with the code DE0 and two with USA, and the Bayern 3 line has an empty logo
// field. Split on '#', the name, country, address and logo are the third to sixth fields.
const char kList[] =
    "DE0 DLF0001 #news#Deutschlandfunk#Deutschland#http://127.0.0.1:9/dlf#RRADIO_LOGO_DLF\r\n"
    "DE0 BR30002 #pop#Bayern 3#Deutschland#http://127.0.0.1:9/br3#\r\n"
    "USA WQXR001 #classical#WQXR#USA#http://127.0.0.1:9/wqxr#RRADIO_LOGO_WQXR\r\n"
    "USA KEXP001 #indie#KEXP#USA#http://127.0.0.1:9/kexp#RRADIO_LOGO_KEXP\r\n";

// Truncate makes sure a file written again in the same test holds only the new bytes.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// State lines for a station of Germany (country position 16).
QByteArray GermanState(const char* name, const char* playing, const char* volume) {
    // The lines are the name, an address that no listed station has, the country and the logo,
    // then the playing flag, the volume and position 16. Each line ends with CRLF.
    return QByteArray(name) + "\r\nhttp://127.0.0.1:9/old\r\nDeutschland\r\nRRADIO_LOGO_OLD\r\n" + playing + "\r\n" +
           volume + "\r\n16\r\n";
}

class RadioWindow : public ::testing::Test {
protected:
    // QApplication keeps references to argc and argv, so both are static and outlive it. The
    // instance is made once per process and reused by later suites.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "radio_stations_window_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }

    // The radio files go into the temporary root beside the "Kavra" folder, which the radio
    // searches as the application folder's parent.
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkdir(QStringLiteral("Kavra")));
        appFolder_ = root_.filePath(QStringLiteral("Kavra"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRA_RADIO_LIBRARY_FILE), root_.filePath(kRadioLibraryFile)));
        WriteFile(root_.filePath(kRadioListFile), kList);
    }

    // The state file is written before construction so that Init reads it. Available() must be
    // true because SetUp placed both the library and the list.
    std::unique_ptr<Radio> StartRadio(const QByteArray& state) {
        WriteFile(root_.filePath(kRadioStateFile), state);
        auto radio = std::make_unique<Radio>(appFolder_, streams_);
        radio->Init(false, {}, {});
        EXPECT_TRUE(radio->Available());
        return radio;
    }

    QStringList Listed(const RadioStationsWindow& window) const {
        QStringList names;
        for (int i = 0; i < window.Stations()->count(); ++i) names << window.Stations()->item(i)->text();
        return names;
    }

    QTemporaryDir root_;
    QString appFolder_;
    FakeAudioStreams streams_;
    Words words_;
    AuxLook look_;
};

// Only the German stations are listed, in file order, and the saved name selects Bayern 3 in row
// 1. Opening the window chooses nothing, so the saved address stays the old one. Volume 30 shows
// as step 03, and a stopped radio shows the R play picture.
TEST_F(RadioWindow, OpensOnTheSavedCountryWithTheCurrentStationChosen) {
    auto radio = StartRadio(GermanState("Bayern 3", "0", "30"));
    RadioStationsWindow window(words_, *radio, look_);
    EXPECT_EQ(window.Countries()->currentIndex(), 16);
    EXPECT_EQ(window.Countries()->count(), kRadioCountryCount);
    EXPECT_EQ(Listed(window), QStringList({"Deutschlandfunk", "Bayern 3"}));
    EXPECT_EQ(window.Stations()->currentRow(), 1);
    EXPECT_EQ(radio->State().address, "http://127.0.0.1:9/old") << "opening the window chooses nothing new";
    EXPECT_EQ(window.VolumeName(), "RRADIO_VOLUME03");
    EXPECT_EQ(window.PlayPictureName(), "RRADIO_MAINR");
    EXPECT_FALSE(window.LogoBox().isNull());
}

// The saved name matches no German station, so the window falls back to row 0 and really chooses
// it. The state takes Deutschlandfunk's logo, the running stream moves to its address, and only
// one stream is left alive.
TEST_F(RadioWindow, ASavedStationNoLongerListedGivesWayToTheFirstOfItsCountry) {
    auto radio = StartRadio(GermanState("Gone FM", "1", "40"));
    ASSERT_TRUE(radio->StartAtLeavingIntro());
    RadioStationsWindow window(words_, *radio, look_);
    EXPECT_EQ(window.Stations()->currentRow(), 0);
    EXPECT_EQ(radio->State().name, "Deutschlandfunk");
    EXPECT_EQ(radio->State().logo, "RRADIO_LOGO_DLF");
    EXPECT_EQ(window.LogoName(), "RRADIO_LOGO_DLF");
    ASSERT_NE(streams_.Playing(), nullptr);
    EXPECT_EQ(streams_.Playing()->url, QStringLiteral("http://127.0.0.1:9/dlf"));
    EXPECT_EQ(streams_.LiveCount(), 1u);
}

TEST_F(RadioWindow, ChoosingAnotherCountryAndStationSwitchesTheStation) {
    auto radio = StartRadio(GermanState("Bayern 3", "1", "30"));
    radio->StartAtLeavingIntro();
    RadioStationsWindow window(words_, *radio, look_);
    // setCurrentIndex alone does not emit activated, because Qt sends that only for user choices,
    // so the test emits it as a click would. Activating the new country chooses its first station
    // at once.
    window.Countries()->setCurrentIndex(12);
    emit window.Countries()->activated(12);
    EXPECT_EQ(Listed(window), QStringList({"WQXR", "KEXP"}));
    EXPECT_EQ(radio->State().name, "WQXR");
    EXPECT_EQ(radio->State().countryPosition, 12);
    // Changing the row alone switches the station and the playing stream, with no signal emitted
    // by hand.
    window.Stations()->setCurrentRow(1);
    EXPECT_EQ(radio->State().name, "KEXP");
    ASSERT_NE(streams_.Playing(), nullptr);
    EXPECT_EQ(streams_.Playing()->url, QStringLiteral("http://127.0.0.1:9/kexp"));
    // A country without stations lists nothing and keeps the station.
    window.Countries()->setCurrentIndex(27);
    emit window.Countries()->activated(27);
    EXPECT_EQ(window.Stations()->count(), 0);
    EXPECT_EQ(radio->State().name, "KEXP");
}

TEST_F(RadioWindow, VolumeButtonsAndThePlayPicture) {
    // At volume 90, three up clicks reach 100 and stop there, and the playing stream gets 1.0. One
    // down click gives 90, shown as step 09. The play picture turns to G while playing and back on
    // the second click, which leaves no playing stream.
    auto radio = StartRadio(GermanState("Bayern 3", "0", "90"));
    RadioStationsWindow window(words_, *radio, look_);
    window.show();
    QTest::mouseClick(window.PlayPicture(), Qt::LeftButton);
    EXPECT_TRUE(radio->Playing());
    EXPECT_EQ(window.PlayPictureName(), "RRADIO_MAING");
    for (int i = 0; i < 3; ++i) window.VolumeUp()->click();
    EXPECT_EQ(radio->State().volume, 100);
    EXPECT_EQ(window.VolumeName(), "RRADIO_VOLUME10");
    ASSERT_NE(streams_.Playing(), nullptr);
    EXPECT_DOUBLE_EQ(streams_.Playing()->volume, 1.0);
    window.VolumeDown()->click();
    EXPECT_EQ(window.VolumeName(), "RRADIO_VOLUME09");
    QTest::mouseClick(window.PlayPicture(), Qt::LeftButton);
    EXPECT_FALSE(radio->Playing());
    EXPECT_EQ(streams_.Playing(), nullptr);
}

// The list is removed after the radio has started, so the window, which reads the list as it
// opens, finds no stations and leaves the saved station alone.
TEST_F(RadioWindow, AListThatCannotBeReadLeavesTheStationsEmpty) {
    auto radio = StartRadio(GermanState("Bayern 3", "0", "30"));
    ASSERT_TRUE(QFile::remove(root_.filePath(kRadioListFile)));
    RadioStationsWindow window(words_, *radio, look_);
    EXPECT_EQ(window.Stations()->count(), 0);
    EXPECT_EQ(radio->State().name, "Bayern 3");
}

}  // namespace
}  // namespace kavra
