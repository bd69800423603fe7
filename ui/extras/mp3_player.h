// The menu's mp3 player: a playlist page fetched from our services server, one random track after
// another, and three round buttons (play/pause, next, volume) at the bottom left of the menu.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "ui/layout/menu_layout.h"
#include "ui/layout/window_layout.h"
#include "ui/media/audio_stream.h"

namespace kavra {

inline constexpr const char* kPlaylistPath = "/musik/_playlist.html";
inline constexpr const char* kMusicFolder = "/musik/";
// A page needs more lines than this to make a playlist.
inline constexpr int kPlaylistMinimumLines = 4;
inline constexpr int kMp3StartVolume = 50;
inline constexpr int kMp3VolumeStep = 5;
inline constexpr int kMp3EndCheckMs = 500;

struct PlaylistEntry {
    QString firstPart;  // before the first "~", "_" shown as blanks
    QString title;      // after it, without ".mp3", "_" shown as blanks
    QString url;        // the music folder's address followed by the whole line
};

// Where a site keeps the playlist: the page's address and the music folder's; nothing when the site
// is no http or https address. The owner fetches the page the way the game makes every web request
// (net/web, on a worker) and hands it to PlaylistArrived.
struct PlaylistPlace {
    QString page;
    QString folder;
};
std::optional<PlaylistPlace> PlaylistAt(const QString& siteUrl);
// A playlist page is a few lines; anything much larger is not one.
inline constexpr std::size_t kPlaylistMaxBytes = 256 * 1024;

// One entry per non-empty line of the page (UTF-8, LF or CR LF).
std::vector<PlaylistEntry> ParsePlaylist(const QByteArray& page, const QString& musicFolderUrl);
// What the play button's hint shows for a track.
QString TrackHint(const PlaylistEntry& entry);
// The volume after a click on the volume button at `x` (0 = its left edge): the right part raises
// it, the left part lowers it, the middle leaves it.
int VolumeAfterClick(int volume, int x);

// One round 61 x 61 button; drawn a pixel lower and to the right while pressed.
class Mp3Button : public QWidget {
    Q_OBJECT

public:
    explicit Mp3Button(QWidget* parent);
    void SetPicture(const QImage& picture);
    // The number written on the button (the volume); empty for none.
    void SetLabel(const QString& label, const QFont& font);
    const QString& Label() const { return label_; }
    bool Pressed() const { return pressed_; }

signals:
    // Mouse up over the button, at `x` from its left edge.
    void Released(int x);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    QString label_;
    QFont font_;
    bool pressed_ = false;
};

class Mp3Player : public QObject {
    Q_OBJECT

public:
    // Draws a track index 0..count-1.
    using Random = std::function<int(int count)>;

    // The buttons are children of `host` (the menu). `streams` must outlive the player.
    Mp3Player(QWidget* host, AudioStreams& streams, Random random = {});
    ~Mp3Player() override;

    // The owner has asked for the playlist page (PlaylistAt); Loading() until it arrives.
    void PlaylistAsked();
    // The page as it came (nothing: the request failed), into SetPlaylistPage; PlaylistLoaded
    // says how it went. A failure leaves the player off.
    void PlaylistArrived(const std::optional<QByteArray>& page, const QString& musicFolderUrl);
    // Takes a playlist page. With more than four lines the player becomes valid: a random track's
    // stream is created at the current volume, not started yet.
    void SetPlaylistPage(const QByteArray& page, const QString& musicFolderUrl);

    // The main menu is built at `layout` (the buttons show when the player is valid and the window
    // is at least one and a half times the design size), or left for the start-up screen or a game.
    void ShowOnMenu(const LayoutValues& layout);
    void HideFromMenu();
    void SetVolumeFont(const QFont& font);

    // The buttons' actions (mouse up) and the end check of the timer.
    void PlayPauseClicked();
    void NextClicked();
    void VolumeClicked(int x);
    void CheckTrackEnd();
    // The window closes: the track stops and the end check ends.
    void Close();

    bool Valid() const { return valid_; }
    bool Playing() const { return playing_; }
    int Volume() const { return volume_; }
    int CurrentEntry() const { return current_; }
    StreamHandle Stream() const { return stream_; }
    const std::vector<PlaylistEntry>& Entries() const { return entries_; }
    QString Hint() const;
    bool Loading() const { return loading_; }
    Mp3Button* PlayButton() const { return play_; }
    Mp3Button* NextButton() const { return next_; }
    Mp3Button* VolumeButton() const { return volumeButton_; }
    QTimer& Timer() { return timer_; }

signals:
    // The playlist request has ended, with or without a playlist.
    void PlaylistLoaded(bool valid);
    // A track started or the player fell silent (paused, closed, a new playlist): the menu song
    // makes way for it meanwhile.
    void PlayingChanged(bool playing);

private:
    void OpenTrack(int entry);
    void SetPlaying(bool playing);
    void UpdateButtons();
    void UpdatePictures();

    AudioStreams& streams_;
    Random random_;
    Mp3Button* play_;
    Mp3Button* next_;
    Mp3Button* volumeButton_;
    QTimer timer_;
    QFont volumeFont_;
    std::vector<PlaylistEntry> entries_;
    LayoutValues layout_;
    bool onMenu_ = false;
    bool valid_ = false;
    bool loading_ = false;
    bool playing_ = false;
    int volume_ = kMp3StartVolume;
    int current_ = -1;
    StreamHandle stream_ = 0;
};

}  // namespace kavra
