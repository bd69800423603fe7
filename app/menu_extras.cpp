/*
 * Builds and holds the menu's extras: calendar, mp3 player, radio with its icon, and the chat
 * service with its news notices. The player and the radio share one audio-stream object. After
 * each menu build, MenuBuilt places the extras on the new canvas; GameStarted hides them when a
 * session starts. The radio is saved and released when this object is destroyed.
 */
#include "app/menu_extras.h"

#include <QDateTime>

#include "app/chat_service.h"
#include "app/menu_actions.h"
#include "app/shared_table.h"
#include "app/web_services.h"
#include "app/window_host.h"
#include "net/web/file_download.h"
#include "records/records_context.h"
#include "records/settings.h"
#include "ui/extras/calendar_panel.h"
#include "ui/extras/mp3_player.h"
#include "ui/extras/news_chat.h"
#include "ui/extras/radio.h"
#include "ui/media/qt_audio_streams.h"
#include "ui/render/fonts.h"
#include "ui/render/main_menu_view.h"
#include "ui/windows/aux_window.h"

namespace kavra {

MenuExtras::MenuExtras(WindowHost& host, MainMenuView* menu, WebServices& web, WorldWindows& world)
    : QObject(host.DialogParent()), host_(host) {
    const QString appFolder = QString::fromStdString(host.Records().AppFolder());
    // The calendar reads the time through this function rather than asking the system clock
    // itself.
    calendar_ = std::make_unique<CalendarPanel>(menu, appFolder, [] { return QDateTime::currentDateTime(); });
    // Made before the player and the radio, which both take it by reference; Qt deletes it with
    // the dialog parent.
    streams_ = new QtAudioStreams(host.DialogParent());
    mp3_ = new Mp3Player(menu, *streams_);
    // Signal-to-signal connection: the player's playing state is passed on to listeners of this
    // object.
    connect(mp3_, &Mp3Player::PlayingChanged, this, &MenuExtras::MusicPlayingChanged);
    radio_ = std::make_unique<Radio>(appFolder, *streams_);
    radioIcon_ = new RadioIcon(*radio_, menu);
    chat_ = std::make_unique<ChatService>(host, web, world, menu);
}

MenuExtras::~MenuExtras() {
    // Save comes before Release, while the radio is still held.
    radio_->Save();
    radio_->Release();
}

NewsChat& MenuExtras::Notices() const { return chat_->Notices(); }

bool MenuExtras::ShowCalendar(const LayoutValues& layout, int language) { return calendar_->Show(layout, language); }

void MenuExtras::MenuBuilt(const LayoutValues& layout, MainMenuView& menu, const Settings& settings,
                           bool calendarShown) {
    const MenuGeometry& geometry = menu.Geometry();
    // The icon sits right of the animation, left of "New Player", under the last club row, bounded
    // by the table height.
    const QRect radioPlace = RadioIcon::Placement(geometry.AnimationLeft.right(), geometry.NewPlayer.left,
                                                  geometry.Rows[kClubRows - 1].bottom(), layout.TableH);
    radioIcon_->SetHintWord(WordText(host_.WordTable(), "ZuZ Internet-Radio"));
    // The icon gets a copy of the canvas pixels under its rectangle.
    radioIcon_->Show(layout.ScaleK, radioPlace, menu.Canvas().copy(radioPlace));
    mp3_->SetVolumeFont(PixelFont(QString::fromStdString(settings.FontLargeName), 14));
    mp3_->ShowOnMenu(layout);
    chat_->Notices().MenuBuilt(layout, geometry);
    // News and chat polling runs only while the calendar is shown.
    chat_->Notices().SetPolling(calendarShown);
}

void MenuExtras::GameStarted() {
    calendar_->Hide();
    mp3_->HideFromMenu();
    chat_->Notices().GameStarted();
}

void MenuExtras::SetLanguage(int language) { calendar_->SetLanguage(language); }

void MenuExtras::LoadRadio(bool fromServerFirst, const std::string& site, std::function<void()> then) {
    radio_->Init(
        fromServerFirst, site,
        [](const std::string& url, const std::string& target) {
            // Each radio-list download is capped at the list download limit.
            return WebServices::DownloadJob(url, target, web::kListDownloadLimitMs);
        },
        std::move(then));
}

// Only the mp3 player is closed here; the radio is handled in the destructor.
void MenuExtras::Close() { mp3_->Close(); }

}  // namespace kavra
