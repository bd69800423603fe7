/*
 * Turns a fetched playlist page into entries and drives three menu buttons that play random tracks
 * through the shared audio streams. SetPlaylistPage replaces the playlist, opens one random track
 * without starting it and starts the half-second end check. Each button emits Released on mouse
 * up, which the constructor routes to play/pause, next or volume, and CheckTrackEnd calls
 * NextClicked when a playing stream reaches its length. stream_, playing_ and valid_ are shared by
 * every action, so each action returns at once while no valid playlist is loaded. After a state
 * change, UpdatePictures and UpdateButtons are run again to redraw and place the buttons.
 */
#include "ui/extras/mp3_player.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QUrl>
#include <algorithm>

#include "ui/render/pictures.h"

namespace kavra {
namespace {

// A layout with ScaleK 1.4 keeps the buttons hidden; 1.5 or more lets them show.
constexpr double kSmallestScaleShown = 1.5;
// The volume button's zones, from its left edge.
constexpr int kVolumeDownUpTo = 25;
// x from 26 to 34 is the middle that leaves the volume alone.
constexpr int kVolumeUpFrom = 34;

// Only the texts shown get blanks; the url keeps the underscores of the line.
QString Blanks(QString text) { return text.replace(QLatin1Char('_'), QLatin1Char(' ')); }

}  // namespace

// A line "Some_Band~A_Song.mp3" gives firstPart "Some Band", title "A Song" and url folder +
// "Some_Band~A_Song.mp3"; a line without "~" gives an empty firstPart and the whole line as title.
std::vector<PlaylistEntry> ParsePlaylist(const QByteArray& page, const QString& musicFolderUrl) {
    std::vector<PlaylistEntry> entries;
    // Trimming each LF-split line also drops a trailing CR, so CR LF pages parse the same as LF
    // pages.
    for (QString line : QString::fromUtf8(page).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty()) continue;
        PlaylistEntry entry;
        const qsizetype tilde = line.indexOf(QLatin1Char('~'));
        // Only the first "~" splits; any later one stays in the title.
        QString title = tilde < 0 ? line : line.mid(tilde + 1);
        // Case-insensitive, so ".MP3" is dropped from the title too, while the url still ends with
        // it.
        if (title.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)) title.chop(4);
        entry.firstPart = Blanks(tilde < 0 ? QString() : line.left(tilde));
        entry.title = Blanks(title);
        entry.url = musicFolderUrl + line;
        entries.push_back(entry);
    }
    return entries;
}

QString TrackHint(const PlaylistEntry& entry) { return entry.firstPart + QStringLiteral("  :  ") + entry.title; }

// In the button's own pixels: with volume 50, x = 40 gives 55, x = 10 gives 45 and x = 30 gives
// 50; results stay within 0..100.
int VolumeAfterClick(int volume, int x) {
    if (x > kVolumeUpFrom) return std::min(100, volume + kMp3VolumeStep);
    if (x <= kVolumeDownUpTo) return std::max(0, volume - kMp3VolumeStep);
    return volume;
}

// Buttons start hidden; only UpdateButtons makes them visible.
Mp3Button::Mp3Button(QWidget* parent) : QWidget(parent) {
    setFixedSize(kMp3ButtonSize, kMp3ButtonSize);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    hide();
}

void Mp3Button::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void Mp3Button::SetLabel(const QString& label, const QFont& font) {
    label_ = label;
    font_ = font;
    update();
}

void Mp3Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // While pressed, picture and label both move one pixel right and down.
    const int shift = pressed_ ? 1 : 0;
    if (!picture_.isNull()) {
        painter.drawImage(shift, shift, picture_);
    } else {
        // Without the built-in picture the button is still there to be found and pressed.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(40, 40, 48));
        painter.setPen(QPen(QColor(200, 200, 200), 2));
        painter.drawEllipse(QRectF(2 + shift, 2 + shift, kMp3ButtonSize - 5, kMp3ButtonSize - 5));
    }
    if (!label_.isEmpty()) {
        painter.setFont(font_);
        painter.setPen(QColor(255, 255, 0));
        painter.drawText(rect().translated(shift, shift), Qt::AlignCenter, label_);
    }
}

void Mp3Button::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    update();
}

void Mp3Button::mouseReleaseEvent(QMouseEvent* event) {
    // A release without a press on this button does nothing.
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    update();
    const QPoint at = event->position().toPoint();
    // Dragging off the button before releasing cancels the click: it un-presses but emits nothing.
    if (rect().contains(at)) emit Released(at.x());
}

Mp3Player::Mp3Player(QWidget* host, AudioStreams& streams, Random random)
    : QObject(host),
      streams_(streams),
      random_(std::move(random)),
      play_(new Mp3Button(host)),
      next_(new Mp3Button(host)),
      volumeButton_(new Mp3Button(host)) {
    // Without a given source, tracks are drawn from Qt's global generator in 0..count-1.
    if (!random_) random_ = [](int count) { return static_cast<int>(QRandomGenerator::global()->bounded(count)); };
    // Play and next ignore the click position; only the volume button uses it.
    connect(play_, &Mp3Button::Released, this, [this](int) { PlayPauseClicked(); });
    connect(next_, &Mp3Button::Released, this, [this](int) { NextClicked(); });
    connect(volumeButton_, &Mp3Button::Released, this, &Mp3Player::VolumeClicked);
    timer_.setInterval(kMp3EndCheckMs);
    connect(&timer_, &QTimer::timeout, this, &Mp3Player::CheckTrackEnd);
    // The buttons get their pictures and volume label before any playlist arrives.
    UpdatePictures();
}

Mp3Player::~Mp3Player() {
    // A handle of 0 means no stream was ever created.
    if (stream_) streams_.Free(stream_);
}

// Trailing slashes are removed first, so a site given with or without them yields the same page
// and folder.
std::optional<PlaylistPlace> PlaylistAt(const QString& siteUrl) {
    QString site = siteUrl.trimmed();
    while (site.endsWith(QLatin1Char('/'))) site.chop(1);
    const QUrl url(site + QLatin1String(kPlaylistPath));
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return std::nullopt;
    return PlaylistPlace{url.toString(), site + QLatin1String(kMusicFolder)};
}

void Mp3Player::PlaylistAsked() { loading_ = true; }

void Mp3Player::PlaylistArrived(const std::optional<QByteArray>& page, const QString& musicFolderUrl) {
    loading_ = false;
    // A failed request leaves entries_, stream_ and valid_ as they were; only a page replaces
    // them.
    if (!page) {
        emit PlaylistLoaded(false);
        return;
    }
    SetPlaylistPage(*page, musicFolderUrl);
    emit PlaylistLoaded(valid_);
}

void Mp3Player::SetPlaylistPage(const QByteArray& page, const QString& musicFolderUrl) {
    // SetPlaying(false) emits PlayingChanged only if a track was playing.
    if (stream_) streams_.Free(stream_);
    stream_ = 0;
    SetPlaying(false);
    current_ = -1;
    entries_ = ParsePlaylist(page, musicFolderUrl);
    // The count is of non-empty lines: 5 make a playlist, 4 do not.
    valid_ = static_cast<int>(entries_.size()) > kPlaylistMinimumLines;
    if (valid_) {
        // The random track is opened but not played, so the end check does nothing until play is
        // pressed.
        OpenTrack(random_(static_cast<int>(entries_.size())));
        timer_.start();
    } else {
        entries_.clear();
        timer_.stop();
    }
    UpdatePictures();
    UpdateButtons();
}

void Mp3Player::OpenTrack(int entry) {
    // Clamping keeps an out-of-range draw on an existing entry; callers only reach this with a
    // non-empty playlist.
    current_ = std::clamp(entry, 0, static_cast<int>(entries_.size()) - 1);
    stream_ = streams_.CreateUrl(entries_[static_cast<std::size_t>(current_)].url);
    // Volume 0..100 maps to 0.0..1.0, e.g. 50 becomes 0.5.
    streams_.SetVolume(stream_, volume_ / 100.0);
    const PlaylistEntry& track = entries_[static_cast<std::size_t>(current_)];
    // The hint balloon: the first part as a red title over the track's title, in the large font.
    play_->setToolTip(QStringLiteral("<div style=\"font-family:'%1'; font-size:%2px\"><b style=\"color:#c00000\">%3</b>"
                                     "<br>%4</div>")
                          .arg(volumeFont_.family().toHtmlEscaped())
                          .arg(volumeFont_.pixelSize() > 0 ? volumeFont_.pixelSize() : 14)
                          .arg(track.firstPart.toHtmlEscaped(), track.title.toHtmlEscaped()));
}

QString Mp3Player::Hint() const {
    // Empty before the first track opens and after a page is rejected, while current_ is -1.
    if (current_ < 0 || current_ >= static_cast<int>(entries_.size())) return {};
    return TrackHint(entries_[static_cast<std::size_t>(current_)]);
}

void Mp3Player::ShowOnMenu(const LayoutValues& layout) {
    layout_ = layout;
    onMenu_ = true;
    UpdateButtons();
}

void Mp3Player::HideFromMenu() {
    onMenu_ = false;
    UpdateButtons();
}

void Mp3Player::SetVolumeFont(const QFont& font) {
    volumeFont_ = font;
    UpdatePictures();
}

void Mp3Player::UpdateButtons() {
    // All three are needed: a valid playlist, the menu on screen and a window scale of at least
    // kSmallestScaleShown.
    const bool shown = valid_ && onMenu_ && layout_.ScaleK >= kSmallestScaleShown;
    Mp3Button* buttons[] = {play_, next_, volumeButton_};
    const std::array<PixelRect, 3> places = Mp3ButtonPlaces(layout_);
    for (std::size_t i = 0; i < places.size(); ++i) {
        buttons[i]->move(places[i].left, places[i].top);
        buttons[i]->setVisible(shown);
        // Raised so the buttons sit above menu widgets created after them.
        if (shown) buttons[i]->raise();
    }
}

void Mp3Player::UpdatePictures() {
    // The play button shows the pause picture while a track plays.
    play_->SetPicture(Picture(QLatin1String(playing_ ? "MP_Pause" : "MP_Play")));
    next_->SetPicture(Picture(QStringLiteral("MP_Next")));
    volumeButton_->SetPicture(Picture(QStringLiteral("MP_Volume")));
    volumeButton_->SetLabel(QString::number(volume_), volumeFont_);
}

void Mp3Player::PlayPauseClicked() {
    if (!valid_) return;
    if (playing_) {
        streams_.Stop(stream_);
    } else {
        streams_.Play(stream_);
    }
    SetPlaying(!playing_);
    UpdatePictures();
}

void Mp3Player::NextClicked() {
    if (!valid_) return;
    // The new track always starts playing, even when the player was paused.
    streams_.Stop(stream_);
    streams_.Free(stream_);
    // The same track may come again, as any random draw may.
    OpenTrack(random_(static_cast<int>(entries_.size())));
    streams_.Play(stream_);
    SetPlaying(true);
    UpdatePictures();
}

void Mp3Player::VolumeClicked(int x) {
    if (!valid_) return;
    volume_ = VolumeAfterClick(volume_, x);
    // Applied to the current stream at once; OpenTrack reuses volume_ for later tracks.
    streams_.SetVolume(stream_, volume_ / 100.0);
    UpdatePictures();
}

// With valid_ false, every action and the end check return early until a new page arrives.
void Mp3Player::Close() {
    timer_.stop();
    if (stream_) streams_.Free(stream_);
    stream_ = 0;
    SetPlaying(false);
    valid_ = false;
    UpdatePictures();
    UpdateButtons();
}

void Mp3Player::SetPlaying(bool playing) {
    // PlayingChanged fires only on a real change, so repeated calls with the same value stay
    // silent.
    if (playing == playing_) return;
    playing_ = playing;
    emit PlayingChanged(playing_);
}

void Mp3Player::CheckTrackEnd() {
    if (!valid_ || !playing_) return;
    // A stream that never opened has no length; it must not skip from track to track by itself.
    const qint64 length = streams_.Length(stream_);
    // A finished track moves on to a new random one through NextClicked.
    if (length > 0 && streams_.Position(stream_) >= length) NextClicked();
}

}  // namespace kavra
