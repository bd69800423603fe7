/*
 * Reads and writes the radio's station list and saved state, and drives the audio stream and the
 * shelf picture on the menu. Radio::Init decides availability from the picture library and, when
 * asked, from a list fetched in the background. Settle then loads the state file from the parent
 * of the app folder, and Save later replaces that file whole. Toggle, ChooseStation and
 * ChangeVolume change state_ and the stream through AudioStreams, then emit Changed, which
 * RadioIcon turns into a redraw. Texts are Windows-1251 on disk and UTF-8 in memory, converted on
 * each read and write.
 */
#include "ui/extras/radio.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "records/codec1251.h"
#include "records/file_system.h"
#include "records/stale_temporary_files.h"
#include "records/text_lines.h"
#include "ui/jobs/background_job.h"
#include "ui/render/pictures.h"
#include "ui/render/window_design.h"

namespace kavra {

// The index of an entry here is what countryPosition saves and what ParseRadioState checks against
// kRadioCountryCount, so reordering the entries changes what a saved position means.
const std::array<RadioCountry, kRadioCountryCount> kRadioCountries = {{
    {"RUS", "Russian Federation", "1-001"},
    {"UA0", "Ukraine", "1-046"},
    {"BEL", "Belarus", "1-005"},
    {"MOL", "Moldova", "1-032"},
    {"EST", "Estonia", "1-012"},
    {"LAT", "Latvia", "1-026"},
    {"LIT", "Lithuania", "1-028"},
    {"ARM", "Armenia", "2-002"},
    {"GEO", "Georgia", "2-013"},
    {"AZE", "Azerbaijan", "2-003"},
    {"KZ0", "Kazakhstan", "2-022"},
    {"UZ0", "Uzbekistan", "2-049"},
    {"USA", "USA", "3-034"},
    {"CAN", "Canada", "3-009"},
    {"UK0", "United Kingdom", "1-048"},
    {"AUS", "Australia", "5-002"},
    {"DE0", "Deutschland", "1-016"},
    {"FRA", "France", "1-015"},
    {"ITA", "Italy", "1-024"},
    {"NED", "Netherlands", "1-034"},
    {"SWE", "Sweden", "1-044"},
    {"CZ0", "Czech Republic", "1-010"},
    {"ESP", "Spain", "1-043"},
    {"BRA", "Brazil", "4-003"},
    {"IND", "India", "2-015"},
    {"CHI", "China", "2-010"},
    {"JAP", "Japan", "2-020"},
    {"SK0", "South Korea", "2-040"},
}};

namespace {

// The station used until a list or a saved state names another.
constexpr char kDefaultStationName[] = "Авторадио";
// Used together with the default name in DefaultRadioState. Both are replaced once a state file
// passes ParseRadioState.
constexpr char kDefaultStationAddress[] = "https://pub0101.101.ru:8443/stream/air/mp3/256/100";
// ParseRadioState needs at least this many lines: four texts, then the playing flag, the volume
// and the country position.
constexpr int kStateLines = 7;
// A state file is a few short lines; anything far larger is not one.
constexpr qint64 kMaxStateBytes = 64 * 1024;
// Upper bound for a station list file; ReadStationList gives no stations at all for a larger file.
constexpr qint64 kMaxListBytes = 4 * 1024 * 1024;
// A station line has a three-character country code at its start and a seven-character id from
// offset 4. A line shorter than 11 characters is therefore rejected before it is split.
constexpr int kCodeLength = 3;
constexpr int kIdStart = 4;
constexpr int kIdLength = 7;

// Menu picture layout.
const QPoint kShelfAt(0, 71);
// The set and its lamp are both drawn at this offset, so the lamp picture overlays the set in
// place.
const QPoint kRadioSetAt(37, 6);

// A whole number in a state line (blanks around it allowed); nothing for any other text.
std::optional<int> ParseInteger(std::string_view text) {
    long long value = 0;
    // The eight-character cap keeps any accepted value, at most 99999999, inside int before the
    // cast. A nine-digit text gives nothing.
    if (text.size() > 8 || !ParseDecimal(text, value, true)) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<QByteArray> ReadSmallFile(const QString& path, qint64 limit) {
    QFile file(path);
    // The size is checked before reading, so an oversized file is never loaded. A file that cannot
    // be opened and a file that is too large both give nothing, which callers treat as no file.
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit) return std::nullopt;
    return file.readAll();
}

// A non-owning view, valid only while `bytes` lives. That is why callers parse it inside the same
// statement that holds the read result.
std::string_view View(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

// Qt joins the parts with '/'. Callers convert to native separators only where the path leaves Qt.
QString InFolder(const QString& folder, const char* name) { return QDir(folder).filePath(QString::fromLatin1(name)); }

}  // namespace

// Linear search that returns the index of the first match, or -1 when none matches.
int RadioCountryByCode(std::string_view code) {
    for (int i = 0; i < kRadioCountryCount; ++i) {
        if (kRadioCountries[static_cast<std::size_t>(i)].code == code) return i;
    }
    return -1;
}

int RadioCountryByName(std::string_view name) {
    for (int i = 0; i < kRadioCountryCount; ++i) {
        if (kRadioCountries[static_cast<std::size_t>(i)].name == name) return i;
    }
    return -1;
}

std::optional<RadioStation> ParseStationLine(std::string_view line) {
    if (line.empty() || line.front() == '#' || line.size() < static_cast<std::size_t>(kIdStart + kIdLength)) {
        return std::nullopt;
    }
    std::vector<std::string_view> fields;
    std::string_view rest = line;
    // Splits the whole line on '#'. For example, "RUS 1234567 #x#Name#Land#addr" gives the fields
    // "RUS 1234567 ", "x", "Name", "Land" and "addr". Code and id are then cut from fixed offsets
    // of the line, not taken from the fields.
    for (;;) {
        const std::size_t mark = rest.find('#');
        fields.push_back(rest.substr(0, mark));
        if (mark == std::string_view::npos) break;
        rest.remove_prefix(mark + 1);
    }
    // Name and address must be non-empty. The country may be empty, and the logo field may be
    // missing.
    if (fields.size() < 5 || fields[2].empty() || fields[4].empty()) return std::nullopt;
    RadioStation station;
    station.countryCode = std::string(line.substr(0, kCodeLength));
    station.id = std::string(line.substr(kIdStart, kIdLength));
    station.name = Cp1251ToUtf8(fields[2]);
    station.country = Cp1251ToUtf8(fields[3]);
    station.address = Cp1251ToUtf8(fields[4]);
    // A sixth field becomes the logo; any fields after it are ignored.
    if (fields.size() > 5) station.logo = Cp1251ToUtf8(fields[5]);
    return station;
}

std::vector<RadioStation> ParseStationList(std::string_view bytes) {
    std::vector<RadioStation> stations;
    for (const std::string& line : SplitLines(bytes)) {
        // Rejected lines are skipped silently, so a damaged line costs only its own station.
        if (auto station = ParseStationLine(line)) stations.push_back(std::move(*station));
    }
    return stations;
}

std::vector<RadioStation> ReadStationList(const QString& path) {
    // An empty path means no list, and the disk is not touched.
    if (path.isEmpty()) return {};
    const auto bytes = ReadSmallFile(path, kMaxListBytes);
    return bytes ? ParseStationList(View(*bytes)) : std::vector<RadioStation>{};
}

RadioState DefaultRadioState() {
    RadioState state;
    state.name = kDefaultStationName;
    state.address = kDefaultStationAddress;
    return state;
}

void ParseRadioState(std::string_view bytes, RadioState& state) {
    const std::vector<std::string> lines = SplitLines(bytes);
    // All or nothing for the texts: a short file or an empty text line returns before any field is
    // assigned.
    if (lines.size() < static_cast<std::size_t>(kStateLines)) return;
    for (int i = 0; i < 4; ++i) {
        if (lines[static_cast<std::size_t>(i)].empty()) return;
    }
    state.name = Cp1251ToUtf8(lines[0]);
    state.address = Cp1251ToUtf8(lines[1]);
    state.country = Cp1251ToUtf8(lines[2]);
    state.logo = Cp1251ToUtf8(lines[3]);
    // Any text other than exactly "1" means stopped.
    state.playing = lines[4] == "1";
    // An unparsable or out-of-range volume leaves the value already in state. After Settle's
    // reset, 150 therefore keeps the default 30.
    if (const auto volume = ParseInteger(lines[5]); volume && *volume >= 0 && *volume <= kRadioMaxVolume) {
        state.volume = *volume;
    }
    if (const auto position = ParseInteger(lines[6]); position && *position >= 0 && *position < kRadioCountryCount) {
        state.countryPosition = *position;
    }
}

std::string FormatRadioState(const RadioState& state) {
    std::string text;
    // Writes the seven lines in the order ParseRadioState reads them, each ending with CR LF, so a
    // saved state reads back whole.
    for (const std::string* line : {&state.name, &state.address, &state.country, &state.logo}) {
        text += Utf8To1251(*line) + "\r\n";
    }
    text += std::string(state.playing ? "1" : "0") + "\r\n";
    text += std::to_string(state.volume) + "\r\n";
    text += std::to_string(state.countryPosition) + "\r\n";
    return text;
}

int VolumeDisplayStep(int volume) {
    // Clamps, then rounds up to whole steps. With step 10, volume 25 gives (25+9)/10 = 3, 30 gives
    // 3, 0 gives 0 and 100 gives 10.
    return (std::clamp(volume, 0, kRadioMaxVolume) + kRadioVolumeStep - 1) / kRadioVolumeStep;
}

QString VolumePictureName(int volume) {
    // The step is zero-padded to two digits, so step 3 gives RRADIO_VOLUME03.
    return QStringLiteral("RRADIO_VOLUME%1").arg(VolumeDisplayStep(volume), 2, 10, QLatin1Char('0'));
}

Radio::Radio(QString appFolder, AudioStreams& streams, QObject* parent)
    : QObject(parent), appFolder_(std::move(appFolder)), streams_(streams), state_(DefaultRadioState()) {
    QDir parentDir(appFolder_);
    // The state file, the fetched list and the leftover temporary files all live in the parent of
    // the app folder.
    parentDir.cdUp();
    parentFolder_ = parentDir.absolutePath();
}

// Frees any live stream; the saved playing flag is left as it was.
Radio::~Radio() { StopStream(); }

QString Radio::StateFilePath() const { return InFolder(parentFolder_, kRadioStateFile); }

QString Radio::Hint(const QString& word) const {
    return word + QStringLiteral(": ") + QString::fromStdString(state_.name);
}

void Radio::Init(bool listFromServerFirst, const std::string& siteUrl, const Download& download,
                 std::function<void()> ready) {
    // Each call takes a new number. A download that finishes after a later Init sees a different
    // init_ and does not settle.
    const int init = ++init_;
    // The temporary pass is closed again at the end of this statement; only the result of Open is
    // kept.
    const bool library = RadioLibraryPass(appFolder_).Open();
    // Trailing slashes are stripped below, so "site/" becomes "site" and the joined path never has
    // a doubled slash.
    std::string site = siteUrl;
    while (!site.empty() && site.back() == '/') site.pop_back();
    // Without the library the radio stays unavailable whatever the list says, so the start-up
    // spends no transfer on it.
    if (listFromServerFirst && library && download && !site.empty()) {
        // The fetched copy gets its own file name in the parent folder, beside the state file.
        const QString target = InFolder(parentFolder_, kRadioServerListFile);
        RunInBackground<bool>(
            this, download(site + "/downloads/cards/" + kRadioListFile, QDir::toNativeSeparators(target).toStdString()),
            [this, init, target, ready](bool fetched) {
                // A failed fetch settles as unavailable with no list. ready still runs even when a
                // newer Init has overtaken this one.
                if (init == init_) Settle(fetched, fetched ? target : QString());
                if (ready) ready();
            },
            Waiting::Player);
        return;
    }
    QString listPath;
    // When a server list was requested but could not be fetched (no library, downloader or site),
    // no local list is searched, so the radio settles as unavailable.
    if (!listFromServerFirst) {
        // The first existing file among the library places is used.
        for (const QString& path : LibraryPlaces(appFolder_, QString::fromLatin1(kRadioListFile))) {
            if (QFileInfo(path).isFile()) {
                listPath = path;
                break;
            }
        }
    }
    // Being available needs both the library and a list file on disk.
    Settle(library && !listPath.isEmpty(), listPath);
    if (ready) ready();
}

void Radio::Settle(bool available, const QString& listPath) {
    listPath_ = listPath;
    available_ = available;
    // A save cut short by a kill leaves its temporary file beside the state file.
    RemoveStaleTemporaryFiles(parentFolder_.toStdString(), {kRadioStateFile}, QDateTime::currentSecsSinceEpoch());
    if (available_) {
        // State is reset before parsing. A rejected or partial file therefore leaves defaults, not
        // values from an earlier settle.
        state_ = DefaultRadioState();
        if (const auto bytes = ReadSmallFile(StateFilePath(), kMaxStateBytes)) ParseRadioState(View(*bytes), state_);
    } else {
        // An unavailable radio is forced off and its stream is freed.
        state_.playing = false;
        StopStream();
    }
    emit Changed();
}

bool Radio::Save() const {
    LocalFileSystem files;
    // The path is converted to native separators for the file-system layer, and that layer's
    // result is returned.
    return files.ReplaceFile(QDir::toNativeSeparators(StateFilePath()).toStdString(), FormatRadioState(state_));
}

void Radio::Toggle() {
    // While unavailable, nothing changes and Changed is not emitted.
    if (!available_) return;
    state_.playing = !state_.playing;
    if (state_.playing) {
        StartStream();
    } else {
        StopStream();
    }
    emit Changed();
}

bool Radio::StartAtLeavingIntro() {
    // Only a state saved as playing restarts. Unlike Toggle, this leaves the flag unchanged.
    if (!available_ || !state_.playing) return false;
    StartStream();
    emit Changed();
    return true;
}

void Radio::Release() { StopStream(); }

void Radio::ChooseStation(const RadioStation& station) {
    state_.name = station.name;
    state_.country = station.country;
    state_.address = station.address;
    // A station without a logo gets the default logo name, so choosing a station never leaves
    // state_.logo empty.
    state_.logo = station.logo.empty() ? std::string(kRadioDefaultLogo) : station.logo;
    // The old stream stops even when the radio is off. When the radio is on, StartStream opens the
    // new address.
    StopStream();
    if (state_.playing) StartStream();
    emit Changed();
}

void Radio::ChangeVolume(int steps) {
    // Whole steps clamped to 0..100: volume 95 plus one step gives 100, and 5 minus one step gives
    // 0.
    state_.volume = std::clamp(state_.volume + steps * kRadioVolumeStep, 0, kRadioMaxVolume);
    // AudioStreams takes volume as a fraction, so 30 becomes 0.3. Without a stream, only the state
    // changes.
    if (stream_) streams_.SetVolume(stream_, state_.volume / 100.0);
    emit Changed();
}

void Radio::SetCountryPosition(int position) {
    // Out-of-range positions are ignored and nothing is emitted.
    if (position >= 0 && position < kRadioCountryCount) state_.countryPosition = position;
}

void Radio::StartStream() {
    // The previous stream is freed first, so at most one handle is held.
    StopStream();
    // A dead address gives handle 0, on which every call does nothing: no message is shown.
    stream_ = streams_.CreateUrl(QString::fromStdString(state_.address));
    if (!stream_) return;
    // The volume is set before Play, so the stream starts at the saved level.
    streams_.SetVolume(stream_, state_.volume / 100.0);
    streams_.Play(stream_);
}

void Radio::StopStream() {
    // With no handle there is nothing to free, so repeated calls do nothing.
    if (!stream_) return;
    streams_.Stop(stream_);
    streams_.Free(stream_);
    // Reset so that ChangeVolume and later calls see no stream.
    stream_ = 0;
}

RadioIcon::RadioIcon(Radio& radio, QWidget* menu) : QWidget(menu), radio_(radio) {
    // The size is fixed, and the icon stays hidden until Show places it at a menu scale with room
    // for it.
    setFixedSize(kRadioIconWidth, kRadioIconHeight);
    hide();
    // Every Changed redraws the canvas and refreshes the tooltip.
    connect(&radio_, &Radio::Changed, this, &RadioIcon::Redraw);
}

// Example: animationRight 100 and newPlayerLeft 500 give a centre of lround(300 - 110) = 190 and a
// cap of 500 - 220 - 2 = 278, so left is 190. With animationRight 400 the centre is 340 and the
// cap 278 wins. clientHeight 700 and fifthRowBottom 500 give top lround(537.5) = 538.
QRect RadioIcon::Placement(int animationRight, int newPlayerLeft, int fifthRowBottom, int clientHeight) {
    // Centred in the gap, but never over "New Player" where the grown animation leaves a narrow gap.
    const int left = std::min(static_cast<int>(std::lround((animationRight + newPlayerLeft) / 2.0 - kRadioIconWidth / 2.0)),
                              newPlayerLeft - kRadioIconWidth - 2);
    const int top = static_cast<int>(std::lround((clientHeight + fifthRowBottom) / 2.0 - kRadioIconHeight / 2.0));
    return {left, top, kRadioIconWidth, kRadioIconHeight};
}

void RadioIcon::Show(double scale, const QRect& placement, const QImage& background) {
    // When hidden for a small scale, the previous canvas and background are kept.
    if (scale < kRadioIconMinScale) {
        hide();
        return;
    }
    move(placement.topLeft());
    background_ = background;
    Redraw();
    show();
    // Raised above the menu's other children.
    raise();
}

QString RadioIcon::LampName() const {
    // Unavailability decides first, whatever the playing flag says.
    if (!radio_.Available()) return QStringLiteral("GRadioB");
    return radio_.Playing() ? QStringLiteral("GRadioG") : QStringLiteral("GRadioR");
}

void RadioIcon::Redraw() {
    // A fresh canvas each time, painted back to front: background, shelf, set, then lamp.
    canvas_ = QImage(kRadioIconWidth, kRadioIconHeight, QImage::Format_ARGB32_Premultiplied);
    canvas_.fill(Qt::transparent);
    QPainter painter(&canvas_);
    if (!background_.isNull()) painter.drawImage(0, 0, background_);
    painter.drawImage(kShelfAt, Picture(QStringLiteral("GPolkaNw")));
    painter.drawImage(kRadioSetAt, Picture(QStringLiteral("GRadioA")));
    painter.drawImage(kRadioSetAt, Picture(LampName()));
    painter.end();
    // The tooltip carries the station name, which can change with any Changed.
    setToolTip(radio_.Hint(hintWord_));
    update();
}

void RadioIcon::SetHintWord(const QString& word) {
    hintWord_ = word;
    setToolTip(radio_.Hint(hintWord_));
}

void RadioIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

void RadioIcon::mousePressEvent(QMouseEvent* event) {
    // Other buttons get QWidget's default handling; left and right clicks are accepted here.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // Both clicks report unavailability instead of acting.
    if (!radio_.Available()) {
        emit Unavailable();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        radio_.Toggle();
    } else {
        emit WindowWanted();
    }
}

void RadioIcon::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

}  // namespace kavra
