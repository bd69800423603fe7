// What stands on the main menu beside the club: the holiday cards, the mp3 player, the radio set
// and the news and chat notices. They take their places when the menu is built and go when a game
// starts; the radio keeps its settings when the window goes.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "ui/layout/window_layout.h"

namespace kavra {

class CalendarPanel;
class ChatService;
class MainMenuView;
class Mp3Player;
class NewsChat;
class QtAudioStreams;
class Radio;
class RadioIcon;
class WebServices;
class WindowHost;
class WorldWindows;
struct Settings;

class MenuExtras : public QObject {
    Q_OBJECT

public:
    // They stand on `menu`; the chat notices ask `web` and open the passport of `world`.
    MenuExtras(WindowHost& host, MainMenuView* menu, WebServices& web, WorldWindows& world);
    ~MenuExtras() override;

    Mp3Player* MusicPlayer() const { return mp3_; }
    Radio* InternetRadio() const { return radio_.get(); }
    RadioIcon* RadioPicture() const { return radioIcon_; }
    NewsChat& Notices() const;

    // The holiday cards flank a menu about to be built, when the calendar library is there;
    // whether they do.
    bool ShowCalendar(const LayoutValues& layout, int language);
    // The menu has been built: the radio, the mp3 player and the notices take their places, and the
    // notices poll while the calendar shows.
    void MenuBuilt(const LayoutValues& layout, MainMenuView& menu, const Settings& settings, bool calendarShown);
    // The menu gives way to a game.
    void GameStarted();
    void SetLanguage(int language);
    // RadioInit with the list source of the settings; `then` once the radio knows its list.
    void LoadRadio(bool fromServerFirst, const std::string& site, std::function<void()> then);
    // The window closes: the mp3 player stops.
    void Close();

signals:
    // The mp3 player starts or stops: the table's song gives way to it.
    void MusicPlayingChanged(bool playing);

private:
    WindowHost& host_;
    // The holiday cards beside the menu (shown only when the calendar library is present).
    std::unique_ptr<CalendarPanel> calendar_;
    // Streams by web address for the mp3 player and the radio; created after the menu so that it
    // outlives both.
    QtAudioStreams* streams_ = nullptr;
    Mp3Player* mp3_ = nullptr;
    std::unique_ptr<Radio> radio_;
    RadioIcon* radioIcon_ = nullptr;
    std::unique_ptr<ChatService> chat_;
};

}  // namespace kavra
