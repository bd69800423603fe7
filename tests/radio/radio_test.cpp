// The radio: station list, availability, saved state, volume and the stream it drives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "net/web/file_download.h"
#include "records/codec1251.h"
#include "server/http_server.h"
#include "server/sqlite_store.h"
#include "tests/app/loopback_services.h"
#include "tests/media/fake_audio_streams.h"
#include "tests/ui/job_testing.h"
#include "ui/extras/radio.h"
#include "ui/media/qt_audio_streams.h"

namespace kavra {
namespace {

// Two German stations, one Russian (Windows-1251 name), and lines the reader must pass over.
std::string StationList() {
    // Three lines parse to stations. The comment line, the blank line, the bare code, the line
    // with an empty address and the line with too few fields are all dropped. The Russian name is
    // stored in Windows-1251.
    return "# comment line\r\n"
           "DE0 DLF0001 #news#Deutschlandfunk#Deutschland#http://127.0.0.1:9/dlf#RRADIO_LOGO_DLF\r\n"
           "DE0 BR30002 #pop#Bayern 3#Deutschland#http://127.0.0.1:9/br3#\r\n"
           "RUS RR00003 #talk#" +
           Utf8To1251("Радио России") +
           "#Russian Federation#http://127.0.0.1:9/rr#RRADIO_LOGO_RR\r\n"
           "DE0\r\n"
           "DE0 NOADDR1 #x#No address#Deutschland##RRADIO_LOGO_X\r\n"
           "DE0 FEWFLD1 #x#Few fields\r\n"
           "\r\n";
}

// The file is truncated so each case of a loop starts from exactly the bytes given. The size is
// passed explicitly so that embedded zero bytes are written too.
void WriteFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A missing or unreadable file gives an empty string, which the comparisons then fail on.
std::string ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// The application folder is "<temporary>/Kavra"; the radio files go to its parent.
class RadioTest : public ::testing::Test {
protected:
    // QApplication needs argc and argv alive for as long as it lives, so they are static. The
    // instance is made once per process.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "radio_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }

    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkdir(QStringLiteral("Kavra")));
        appFolder_ = root_.filePath(QStringLiteral("Kavra"));
    }

    // Parent names a file beside the application folder, and App names one inside it; the radio is
    // tested against both places.
    QString Parent(const char* name) const { return root_.filePath(QString::fromLatin1(name)); }
    QString App(const char* name) const { return QDir(appFolder_).filePath(QString::fromLatin1(name)); }

    void InstallLibrary(const QString& path) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRA_TEST_RADIO_LIBRARY), path));
    }
    // The usual setup puts the library and the list in the parent and writes no state file.
    void InstallBoth() {
        InstallLibrary(Parent(kRadioLibraryFile));
        WriteFile(Parent(kRadioListFile), StationList());
    }

    // RadioInit from disk.
    void InitFromDisk(Radio& radio) { radio.Init(false, {}, {}); }

    QTemporaryDir root_;
    QString appFolder_;
    FakeAudioStreams streams_;
};

// Fields come out in order: the country code and seven-letter id from the head, then the name,
// country, address and logo. The Windows-1251 name comes back as UTF-8.
TEST(StationList, LinesGiveTheirFieldsAndBadLinesAreSkipped) {
    const auto stations = ParseStationList(StationList());
    ASSERT_EQ(stations.size(), 3u);
    EXPECT_EQ(stations[0].countryCode, "DE0");
    EXPECT_EQ(stations[0].id, "DLF0001");
    EXPECT_EQ(stations[0].name, "Deutschlandfunk");
    EXPECT_EQ(stations[0].country, "Deutschland");
    EXPECT_EQ(stations[0].address, "http://127.0.0.1:9/dlf");
    EXPECT_EQ(stations[0].logo, "RRADIO_LOGO_DLF");
    EXPECT_EQ(stations[1].logo, "") << "an empty logo field stays empty until a station is chosen";
    EXPECT_EQ(stations[2].name, "Радио России");
}

// The samples hold zero bytes, runs of separators, too many fields, stray CR and LF, and high
// bytes. Whatever the parser returns, each station must still have a name and an address.
TEST(StationList, HostileBytesNeverCrash) {
    const std::string samples[] = {std::string("\0\0\0\0\0\0\0\0\0\0\0\0", 12),
                                   "#####",
                                   "RUS ABCDEFG ####",
                                   "RUS ABCDEFG #a#b#c#d#e#f#g#h",
                                   std::string(5000, '#'),
                                   "\r\r\r\n\n",
                                   "RUS\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8#x#y#z#w"};
    for (const std::string& sample : samples) {
        for (const RadioStation& station : ParseStationList(sample)) {
            EXPECT_FALSE(station.name.empty());
            EXPECT_FALSE(station.address.empty());
        }
    }
}

// Name and code lookups must agree for each table entry. RUS, DE0 and SK0 sit at positions 0, 16
// and 27, and an unknown code gives -1.
TEST(RadioCountries, EveryCountryHasItsFlag) {
    for (const RadioCountry& country : kRadioCountries) {
        EXPECT_EQ(country.code.size(), 3u) << country.name;
        EXPECT_EQ(RadioCountryByName(country.name), RadioCountryByCode(country.code));
    }
    EXPECT_EQ(RadioCountryByCode("RUS"), 0);
    EXPECT_EQ(RadioCountryByCode("DE0"), 16);
    EXPECT_EQ(RadioCountryByCode("SK0"), 27);
    EXPECT_EQ(RadioCountryByCode("XXX"), -1);
}

// The picture number is the volume divided by ten, rounded up and clamped to 00..10. For example,
// 55 gives 06, 10 gives 01, 11 gives 02, -5 gives 00 and 250 gives 10.
TEST(RadioVolume, DisplayNamesRoundUpToTheNextStep) {
    const std::pair<int, const char*> cases[] = {{0, "00"},  {1, "01"},  {10, "01"},  {11, "02"}, {30, "03"},
                                                 {55, "06"}, {91, "10"}, {100, "10"}, {-5, "00"}, {250, "10"}};
    for (const auto& [volume, digits] : cases) {
        EXPECT_EQ(VolumePictureName(volume), QStringLiteral("RRADIO_VOLUME") + QLatin1String(digits)) << volume;
    }
}

// The library and the list may each lie in the application folder or in its parent, and
// availability needs both. ListPath is empty exactly when no list exists in either place.
TEST_F(RadioTest, AvailableOnlyWithBothTheLibraryAndTheList) {
    struct Case {
        const char* what;
        bool libraryInApp, libraryInParent, listInApp, listInParent, available;
    };
    const Case cases[] = {
        {"nothing", false, false, false, false, false},
        {"library only", false, true, false, false, false},
        {"list only", false, false, false, true, false},
        {"both in the parent", false, true, false, true, true},
        {"both in the application folder", true, false, true, false, true},
        {"library beside the program, list in the parent", true, false, false, true, true},
    };
    // Both places are cleared before each case, so a file left by the previous case cannot make
    // the radio available.
    for (const Case& c : cases) {
        for (const char* name : {kRadioLibraryFile, kRadioListFile}) {
            QFile::remove(App(name));
            QFile::remove(Parent(name));
        }
        if (c.libraryInApp) InstallLibrary(App(kRadioLibraryFile));
        if (c.libraryInParent) InstallLibrary(Parent(kRadioLibraryFile));
        if (c.listInApp) WriteFile(App(kRadioListFile), StationList());
        if (c.listInParent) WriteFile(Parent(kRadioListFile), StationList());
        Radio radio(appFolder_, streams_);
        InitFromDisk(radio);
        EXPECT_EQ(radio.Available(), c.available) << c.what;
        EXPECT_EQ(radio.ListPath().isEmpty(), !(c.listInApp || c.listInParent)) << c.what;
    }
}

TEST_F(RadioTest, ADamagedLibraryCountsAsMissing) {
    // The library file exists but its contents cannot be used, so availability rests on more than
    // the file existing.
    WriteFile(Parent(kRadioLibraryFile), "qres\0\0\0\3garbage that is no resource tree");
    WriteFile(Parent(kRadioListFile), StationList());
    Radio radio(appFolder_, streams_);
    InitFromDisk(radio);
    EXPECT_FALSE(radio.Available());
}

TEST_F(RadioTest, UnavailableRadioForgetsThatItPlayedAndIgnoresClicks) {
    // The state says the radio was on, but with no library or list that flag is dropped. Leaving
    // the intro starts nothing, and Toggle opens no stream.
    WriteFile(Parent(kRadioStateFile),
              "Bayern 3\r\nhttp://127.0.0.1:9/br3\r\nDeutschland\r\nRRADIO_LOGO_BR3\r\n1\r\n50\r\n16\r\n");
    Radio radio(appFolder_, streams_);
    InitFromDisk(radio);
    EXPECT_FALSE(radio.Playing());
    EXPECT_FALSE(radio.StartAtLeavingIntro());
    radio.Toggle();
    EXPECT_FALSE(radio.Playing());
    EXPECT_TRUE(streams_.LiveCount() == 0);
}

TEST_F(RadioTest, StateIsSavedAndRestored) {
    InstallBoth();
    {
        // This radio is destroyed at the closing brace before the file is read, so the comparison
        // sees only what Save wrote.
        Radio radio(appFolder_, streams_);
        InitFromDisk(radio);
        EXPECT_EQ(radio.State().name, DefaultRadioState().name) << "no state file: the default station";
        // Station 2 is the Russian one. The volume moves from the default 30 by two steps of ten
        // to 50, the position becomes 0, and Toggle sets the flag that is saved as "1".
        radio.ChooseStation(ParseStationList(StationList())[2]);
        radio.ChangeVolume(+2);
        radio.SetCountryPosition(0);
        radio.Toggle();
        ASSERT_TRUE(radio.Save());
    }
    // The file holds seven CRLF lines: the name in Windows-1251, then the address, country, logo,
    // flag, volume and position.
    EXPECT_EQ(ReadFile(Parent(kRadioStateFile)),
              Utf8To1251("Радио России") +
                  "\r\nhttp://127.0.0.1:9/rr\r\nRussian Federation\r\nRRADIO_LOGO_RR\r\n1\r\n50\r\n0\r\n");
    Radio again(appFolder_, streams_);
    // A second radio reading the same file restores each field. Playing reports the saved flag
    // even though Init starts no stream.
    InitFromDisk(again);
    EXPECT_EQ(again.State().name, "Радио России");
    EXPECT_EQ(again.State().address, "http://127.0.0.1:9/rr");
    EXPECT_EQ(again.State().country, "Russian Federation");
    EXPECT_EQ(again.State().logo, "RRADIO_LOGO_RR");
    EXPECT_TRUE(again.Playing());
    EXPECT_EQ(again.State().volume, 50);
}

TEST_F(RadioTest, ADamagedStateFileKeepsTheDefaults) {
    InstallBoth();
    const RadioState defaults = DefaultRadioState();
    struct Case {
        const char* what;
        std::string bytes;
        int volume;
        int position;
        std::string name;
    };
    // Each field is checked on its own. In the two numeric cases the name "A" is kept, while the
    // bad volume and position fall back to the default and 0. Short, binary and 200000-byte inputs
    // keep the whole default state. No case leaves the radio playing, and none makes it
    // unavailable.
    const Case cases[] = {
        {"empty", "", defaults.volume, 0, defaults.name},
        {"three lines", "A\r\nB\r\nC\r\n", defaults.volume, 0, defaults.name},
        {"binary", std::string("\0\1\2\3\4\5\6\7\0\0\0", 11), defaults.volume, 0, defaults.name},
        {"bad numbers", "A\r\nhttp://x\r\nUSA\r\nL\r\n0\r\nloud\r\n-3\r\n", defaults.volume, 0, "A"},
        {"numbers out of range", "A\r\nhttp://x\r\nUSA\r\nL\r\n0\r\n300\r\n28\r\n", defaults.volume, 0, "A"},
        {"huge", std::string(200000, 'x'), defaults.volume, 0, defaults.name},
    };
    for (const Case& c : cases) {
        WriteFile(Parent(kRadioStateFile), c.bytes);
        Radio radio(appFolder_, streams_);
        InitFromDisk(radio);
        EXPECT_TRUE(radio.Available()) << c.what;
        EXPECT_EQ(radio.State().volume, c.volume) << c.what;
        EXPECT_EQ(radio.State().countryPosition, c.position) << c.what;
        EXPECT_EQ(radio.State().name, c.name) << c.what;
        EXPECT_FALSE(radio.Playing()) << c.what;
    }
}

// A folder in place of the state file makes Save return false, and the folder must still be there
// afterwards.
TEST_F(RadioTest, SavingOverAFolderFailsWithoutTouchingAnything) {
    InstallBoth();
    ASSERT_TRUE(QDir(root_.path()).mkdir(QString::fromLatin1(kRadioStateFile)));
    Radio radio(appFolder_, streams_);
    InitFromDisk(radio);
    EXPECT_FALSE(radio.Save());
    EXPECT_TRUE(QFileInfo(Parent(kRadioStateFile)).isDir());
}

// A temporary is the state file's name plus ".tmp-" and a suffix. Init deletes the one that was
// backdated by an hour. It keeps the fresh one and the old temporary of another file.
TEST_F(RadioTest, AStaleTemporaryOfTheStateFileIsSweptAtInit) {
    InstallBoth();
    const QString stale = Parent("ZuZRadio.ini.tmp-abc123");
    const QString young = Parent("ZuZRadio.ini.tmp-xyz789");
    const QString foreign = Parent("Other.ini.tmp-abc123");
    for (const QString& path : {stale, young, foreign}) WriteFile(path, "half");
    for (const QString& path : {stale, foreign}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    Radio radio(appFolder_, streams_);
    InitFromDisk(radio);
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(young)) << "another copy may be writing it now";
    EXPECT_TRUE(QFile::exists(foreign));
}

// With no state file the default station plays at volume 30, which reaches the stream as 0.3, that
// is volume / 100. The second Toggle stops the stream and frees it.
TEST_F(RadioTest, ToggleStartsAndStopsTheStreamAtTheStoredVolume) {
    InstallBoth();
    Radio radio(appFolder_, streams_);
    InitFromDisk(radio);
    radio.Toggle();
    ASSERT_NE(streams_.Playing(), nullptr);
    EXPECT_EQ(streams_.Playing()->url, QString::fromStdString(DefaultRadioState().address));
    EXPECT_DOUBLE_EQ(streams_.Playing()->volume, 0.3);
    radio.Toggle();
    EXPECT_FALSE(radio.Playing());
    EXPECT_TRUE(streams_.LiveCount() == 0) << "a stopped stream is freed";
}

// Starting from 30, nine steps up pass 100 and stay there, and twelve steps down reach 0 and stay
// there. The playing stream follows at 1.0 and 0.0.
TEST_F(RadioTest, VolumeStepsStayWithinTheirRangeAndReachTheStream) {
    InstallBoth();
    Radio radio(appFolder_, streams_);
    InitFromDisk(radio);
    radio.Toggle();
    for (int i = 0; i < 9; ++i) radio.ChangeVolume(+1);
    EXPECT_EQ(radio.State().volume, 100) << "plus at 100 keeps 100";
    EXPECT_DOUBLE_EQ(streams_.Playing()->volume, 1.0);
    for (int i = 0; i < 12; ++i) radio.ChangeVolume(-1);
    EXPECT_EQ(radio.State().volume, 0);
    EXPECT_DOUBLE_EQ(streams_.Playing()->volume, 0.0);
}

// A station chosen while the radio is silent opens no stream. While it plays, the old stream is
// freed and the new one opened. Bayern 3 has an empty logo field, so choosing it sets
// kRadioDefaultLogo.
TEST_F(RadioTest, ChoosingAStationSwitchesTheStreamOnlyWhilePlaying) {
    InstallBoth();
    const auto stations = ParseStationList(StationList());
    Radio radio(appFolder_, streams_);
    InitFromDisk(radio);
    radio.ChooseStation(stations[0]);
    EXPECT_TRUE(streams_.LiveCount() == 0) << "a silent radio stays silent";
    radio.Toggle();
    radio.ChooseStation(stations[1]);
    ASSERT_NE(streams_.Playing(), nullptr);
    EXPECT_EQ(streams_.Playing()->url, QStringLiteral("http://127.0.0.1:9/br3"));
    EXPECT_EQ(streams_.LiveCount(), 1u) << "the old stream is freed";
    EXPECT_EQ(radio.State().logo, kRadioDefaultLogo);
    // A dead address plays nothing and says nothing; the radio stays on for the next station.
    streams_.refused.push_back(QStringLiteral("http://127.0.0.1:9/rr"));
    radio.ChooseStation(stations[2]);
    EXPECT_TRUE(streams_.LiveCount() == 0);
    EXPECT_TRUE(radio.Playing());
    EXPECT_EQ(radio.Stream(), 0);
}

// The flag is "1" and the volume 70. Init opens nothing, then StartAtLeavingIntro returns true and
// plays the saved address at 0.7, keeping position 16.
TEST_F(RadioTest, ARadioLeftOnStartsWhenTheIntroIsLeft) {
    InstallBoth();
    WriteFile(Parent(kRadioStateFile),
              "Bayern 3\r\nhttp://127.0.0.1:9/br3\r\nDeutschland\r\nRRADIO_LOGO_BR3\r\n1\r\n70\r\n16\r\n");
    Radio radio(appFolder_, streams_);
    InitFromDisk(radio);
    EXPECT_TRUE(streams_.LiveCount() == 0) << "nothing plays on the intro screen";
    EXPECT_TRUE(radio.StartAtLeavingIntro());
    ASSERT_NE(streams_.Playing(), nullptr);
    EXPECT_EQ(streams_.Playing()->url, QStringLiteral("http://127.0.0.1:9/br3"));
    EXPECT_DOUBLE_EQ(streams_.Playing()->volume, 0.7);
    EXPECT_EQ(radio.State().countryPosition, 16);
}

// The list copy from our own services server on loopback.
class RadioServerList : public RadioTest {
protected:
    // The in-process server is given site/data for its data and site/downloads as the folder it
    // serves downloads from.
    void SetUp() override {
        RadioTest::SetUp();
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("site/downloads")));
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("site/data")));
        downloads_ = root_.filePath(QStringLiteral("site/downloads"));
    }

    // Each download call is wrapped in a job that hands the job's stop token to the download, so
    // stopping the job can end the transfer. The job's result is only whether the download
    // succeeded.
    static Radio::Download RealDownload() {
        return [](const std::string& url, const std::string& target) -> Job<bool> {
            return [url, target](std::stop_token stop) {
                web::DownloadOptions options;
                options.stop = std::move(stop);
                return web::DownloadFile(url, target, options).ok;
            };
        };
    }
    // The list is fetched off the UI thread; the radio is ready once it is in or has failed.
    static void InitFromServer(Radio& radio, const std::string& site) {
        // ready lives on this stack frame and is set by the completion callback, so the wait has
        // to run before this function returns.
        bool ready = false;
        radio.Init(true, site, RealDownload(), [&ready] { ready = true; });
        EXPECT_TRUE(testing::WaitUntil([&] { return ready; }, 10000)) << site;
    }

    QString downloads_;
};

// The served list is saved byte for byte in the parent under kRadioServerListFile, and that copy
// becomes ListPath. It parses to the same three stations.
TEST_F(RadioServerList, TheServersListIsCopiedBesideTheProgramAndRead) {
    WriteFile(QDir(downloads_).filePath(QString::fromLatin1(kRadioListFile)), StationList());
    InstallLibrary(Parent(kRadioLibraryFile));
    testing::InProcessServices services(root_.filePath(QStringLiteral("site/data")).toStdString(), {}, false,
                                        downloads_.toStdString());
    ASSERT_FALSE(services.Base().empty());
    Radio radio(appFolder_, streams_);
    InitFromServer(radio, services.Base() + "/");
    EXPECT_TRUE(radio.Available());
    EXPECT_EQ(radio.ListPath(), Parent(kRadioServerListFile));
    EXPECT_EQ(ReadFile(Parent(kRadioServerListFile)), StationList());
    EXPECT_EQ(ReadStationList(radio.ListPath()).size(), 3u);
}

TEST_F(RadioServerList, AFailedDownloadLeavesTheRadioUnavailable) {
    InstallBoth();  // a list on disk does not help when the server's comes first
    // The saved state says playing, which shows that a failed download also keeps the radio
    // silent.
    WriteFile(Parent(kRadioStateFile), "A\r\nhttp://x\r\nUSA\r\nL\r\n1\r\n30\r\n12\r\n");
    testing::InProcessServices services(root_.filePath(QStringLiteral("site/data")).toStdString(), {}, false,
                                        downloads_.toStdString());
    ASSERT_FALSE(services.Base().empty());
    // The three sites are the server's base with nothing in its downloads folder, a dead loopback
    // address and an empty site. Each must fail without leaving a server list file behind.
    const std::string sites[] = {services.Base(), testing::DeadLoopbackAddress(), ""};
    for (const std::string& site : sites) {
        Radio radio(appFolder_, streams_);
        InitFromServer(radio, site);
        EXPECT_FALSE(radio.Available()) << site;
        EXPECT_FALSE(radio.Playing()) << site;
        EXPECT_FALSE(QFile::exists(Parent(kRadioServerListFile))) << site;
    }
}

#ifdef KAVRA_TEST_TONE
// A station whose stream kavra-server serves on loopback plays through the real stream adapter,
// stops at the second click and stays where it stopped.
TEST_F(RadioTest, AStationServedOnLoopbackPlaysThroughTheRealStreams) {
    // The tone is served by a real HttpServer from its music folder. Port 0 lets it pick a free
    // port, which Start returns.
    const std::filesystem::path site = root_.filePath(QStringLiteral("site")).toStdString();
    std::filesystem::create_directories(site / "musik");
    std::filesystem::copy_file(KAVRA_TEST_TONE, site / "musik" / "Station~Tone.mp3");
    server::SqliteStore store(site / "kavra-services.db");
    server::HttpServer host(store, site);
    host.SetMusicFolder(site / "musik");
    const int port = host.Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/musik/Station~Tone.mp3";
    InstallLibrary(Parent(kRadioLibraryFile));
    WriteFile(Parent(kRadioListFile),
              "RUS LOOP001 #test#Loopback FM#Russian Federation#" + address + "#RRADIO_LOGO_LOOP\r\n");
    // The flag is "0", so nothing plays until the Toggle below.
    WriteFile(Parent(kRadioStateFile),
              "Loopback FM\r\n" + address + "\r\nRussian Federation\r\nRRADIO_LOGO_LOOP\r\n0\r\n50\r\n0\r\n");

    QtAudioStreams streams;
    Radio radio(appFolder_, streams);
    InitFromDisk(radio);
    ASSERT_TRUE(radio.Available());
    radio.Toggle();
    ASSERT_TRUE(radio.Playing());
    const StreamHandle stream = radio.Stream();
    ASSERT_NE(stream, 0);
    QElapsedTimer clock;
    clock.start();
    while (streams.Position(stream) < 200 && !streams.Failed(stream) && clock.elapsed() < 20000) QTest::qWait(20);
    EXPECT_FALSE(streams.Failed(stream));
    EXPECT_GE(streams.Position(stream), 200) << "the station's stream advanced";
    radio.Toggle();
    EXPECT_FALSE(radio.Playing());
    // The handle is kept after the stop, and Position of the freed handle reads 0.
    EXPECT_EQ(streams.Position(stream), 0) << "a stopped station's stream is freed";
    // The server is stopped and waited for before the store, declared earlier, goes out of scope.
    host.Stop();
    host.Wait();
}
#endif

}  // namespace
}  // namespace kavra
