// The internet radio: the station list, the saved state, the picture library, the stream, and the
// radio set on the main menu shelf.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/jobs/job.h"
#include "ui/library/library_file.h"
#include "ui/media/audio_stream.h"

namespace kavra {

inline constexpr char kRadioListFile[] = "ZuZRadio.rad";
inline constexpr char kRadioServerListFile[] = "ZuZRadio.ser";
inline constexpr char kRadioStateFile[] = "ZuZRadio.ini";
inline constexpr char kRadioLibraryFile[] = "ZuZRadio02.dll";
inline constexpr char kRadioDefaultLogo[] = "RRADIO_LOGO_RADIOUN";
inline constexpr int kRadioVolumeStep = 10;
inline constexpr int kRadioMaxVolume = 100;
inline constexpr int kRadioIconWidth = 220;
inline constexpr int kRadioIconHeight = 125;
// Below this scale the menu has no room for the shelf.
inline constexpr double kRadioIconMinScale = 1.6;

struct RadioCountry {
    std::string_view code;  // three characters at the start of a station line
    std::string_view name;
    std::string_view flag;  // the passport's country code of the flag picture
};
inline constexpr int kRadioCountryCount = 28;
// The countries of the radio window, in list order.
extern const std::array<RadioCountry, kRadioCountryCount> kRadioCountries;
// Position in the list; -1 for an unknown code or name.
int RadioCountryByCode(std::string_view code);
int RadioCountryByName(std::string_view name);

// One station of the list, texts in UTF-8.
struct RadioStation {
    std::string countryCode;
    std::string id;  // seven characters
    std::string name;
    std::string country;
    std::string address;
    std::string logo;  // may be empty: the default logo is shown
};

// A line of the list file (Windows-1251): "CCC IIIIIII #...#name#country#address#logo". Comments,
// short lines and lines without a name or address give nothing.
std::optional<RadioStation> ParseStationLine(std::string_view line);
// Every station of a list file's bytes, in file order.
std::vector<RadioStation> ParseStationList(std::string_view bytes);
// The stations of the file; none when it cannot be read.
std::vector<RadioStation> ReadStationList(const QString& path);

// What "ZuZRadio.ini" keeps, texts in UTF-8.
struct RadioState {
    std::string name;
    std::string address;
    std::string country = "Russian Federation";
    std::string logo = "RRADIO_LOGO_AVTORADIO";
    bool playing = false;
    int volume = 30;
    int countryPosition = 0;
};
// The state before anything is read: the default station.
RadioState DefaultRadioState();
// Applies the file's lines (Windows-1251) over `state`; a file that is not a whole state file
// changes nothing, and a number out of its range keeps its default.
void ParseRadioState(std::string_view bytes, RadioState& state);
std::string FormatRadioState(const RadioState& state);

// The display step of a volume: 0 for 0, 1 for 1..10, ..., 10 for 91..100.
int VolumeDisplayStep(int volume);
// "RRADIO_VOLUME" + "00" for 0, "01" for 1..10, ..., "10" for 91..100.
QString VolumePictureName(int volume);

// The radio library opened for one loading pass and closed again when the pass ends; a damaged
// file counts as missing.
class RadioLibraryPass : public PictureLibraryPass {
public:
    explicit RadioLibraryPass(const QString& appFolder)
        : PictureLibraryPass(appFolder, QString::fromLatin1(kRadioLibraryFile)) {}
};

class Radio : public QObject {
    Q_OBJECT

public:
    // The job that fetches `url` into the file `targetPath`; true when the whole file arrived.
    using Download = std::function<Job<bool>(const std::string& url, const std::string& targetPath)>;

    // The radio files live beside `appFolder` (in its parent); streams play through `streams`.
    Radio(QString appFolder, AudioStreams& streams, QObject* parent = nullptr);
    ~Radio() override;

    // RadioInit: availability and the saved state. With the list from the server first the list is
    // fetched from `siteUrl` + "/downloads/cards/ZuZRadio.rad" as "ZuZRadio.ser", off the UI thread;
    // `ready` runs once the radio knows whether it is available (at once when nothing is fetched).
    void Init(bool listFromServerFirst, const std::string& siteUrl, const Download& download,
              std::function<void()> ready = {});
    // RadioSave: "ZuZRadio.ini" in the parent folder, replaced whole; false when it cannot be written.
    bool Save() const;
    // RadioToggle: starts or stops the stream (only while available).
    void Toggle();
    // Leaving the start-up screen: a radio left playing starts again. True when it did, so the
    // caller switches the music off.
    bool StartAtLeavingIntro();
    // Stops the stream without changing the saved playing state (shutdown).
    void Release();

    // Choosing a station in the window: it becomes current and plays when the radio is on.
    void ChooseStation(const RadioStation& station);
    // Plus or minus one step; the stream follows at once.
    void ChangeVolume(int steps);
    void SetCountryPosition(int position);

    bool Available() const { return available_; }
    const RadioState& State() const { return state_; }
    bool Playing() const { return state_.playing; }
    StreamHandle Stream() const { return stream_; }
    const QString& AppFolder() const { return appFolder_; }
    // The list file the window reads: the server's copy or the one found on disk; empty when none.
    const QString& ListPath() const { return listPath_; }
    QString StateFilePath() const;
    // `word` + ": " + the station name ("ZuZ Internet-Radio" in the current language).
    QString Hint(const QString& word) const;

signals:
    // The station, the playing state or the volume changed: the pictures are drawn again.
    void Changed();

private:
    void StartStream();
    void StopStream();
    // The end of RadioInit once the list is known: `listPath` empty when there is none.
    void Settle(bool available, const QString& listPath);

    QString appFolder_;
    QString parentFolder_;
    AudioStreams& streams_;
    RadioState state_;
    QString listPath_;
    StreamHandle stream_ = 0;
    bool available_ = false;
    // Counts the inits: the answer of a download that a later init overtook is not used.
    int init_ = 0;
};

// DrawRadioIcon: the shelf with the radio set and its lamp. Left click toggles the radio, right
// click asks for the window; both report the unavailable radio instead when it is.
class RadioIcon : public QWidget {
    Q_OBJECT

public:
    RadioIcon(Radio& radio, QWidget* menu);

    // Places the picture for the menu's layout and draws it over `background` (the menu's picture
    // under it); hidden when the scale is below 1.6.
    void Show(double scale, const QRect& placement, const QImage& background);
    void Redraw();
    // The first part of the hint, in the current language.
    void SetHintWord(const QString& word);
    const QImage& Canvas() const { return canvas_; }
    // The lamp shown now: "GRadioB", "GRadioR" or "GRadioG".
    QString LampName() const;

    // Where the picture stands: between the left animation and "New Player", and between the fifth
    // club row and the bottom of the window.
    static QRect Placement(int animationRight, int newPlayerLeft, int fifthRowBottom, int clientHeight);

signals:
    void Unavailable();
    void WindowWanted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The right click belongs to the radio, not to the window's pop-up menu.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Radio& radio_;
    QString hintWord_ = QStringLiteral("ZuZ Internet-Radio");
    QImage background_;
    QImage canvas_;
};

}  // namespace kavra
