#include "app/menu_actions.h"

#include "app/main_window.h"
#include "app/menu_extras.h"
#include "app/menu_texts.h"
#include "app/options_effects.h"
#include "app/session_starter.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "ui/extras/radio.h"
#include "ui/windows/club_windows.h"
#include "ui/windows/history_window.h"
#include "ui/windows/radio_stations_window.h"

namespace kavra {

MenuActions::MenuActions(MainWindow& window) : QObject(&window), window_(window) {}

void MenuActions::ChoosePlayer(int slot) {
    if (SessionStarter* starter = window_.Starter()) starter->ChoosePlayer(slot);
}

void MenuActions::ButtonClicked(MenuButton which) {
    MainWindow& window = window_;
    RecordsContext& records = window.Records();
    switch (which) {
        case MenuButton::NewPlayer:
            ChoosePlayer(kNewPlayerSlot);
            break;
        case MenuButton::TopTen:
            // The dark design shows the club's top ten among the world tables: the local club's,
            // or the network club's while network games are chosen.
            if (records.settings.AuxWindowsDesign4) {
                window.World().OpenWorldTopTen(
                    &window, records.settings.NetworkGame ? kNetClubWorldTable : kLocalClubWorldTable);
                break;
            }
            window.PlayEffect("WOpenFo");
            window.OpenDialog(new ClubTopTenWindow(records, AuxLookFor(records), &window));
            break;
        case MenuButton::History:
            window.PlayEffect("WOpenFo");
            window.OpenDialog(new HistoryWindow(records, historySelection_, AuxLookFor(records), &window));
            break;
        case MenuButton::Mode: {
            window.PlayEffect("WOpenFo");
            Settings& settings = records.settings;
            settings.ClubViewMode = settings.ClubViewMode == 2 ? 1 : 2;
            window.Menu()->ApplyTexts(BuildMenuTexts(records, window.Account()));
            break;
        }
        case MenuButton::Options:
            window.PlayEffect("WOpenFo");
            window.Options().Open();
            break;
        case MenuButton::Exit:
            window.close();
            break;
    }
}

void MenuActions::CaptionClicked() {
    Settings& settings = window_.Records().settings;
    settings.CaptionStyle = settings.CaptionStyle >= 7 ? 1 : settings.CaptionStyle + 1;
    window_.RefreshMenu(0);
}

void MenuActions::RadioUnavailable() {
    window_.Notice(window_.WordText("Can`t find ") + QString::fromLatin1(kRadioListFile) + " + " +
                   QString::fromLatin1(kRadioLibraryFile));
}

void MenuActions::ShowRadio() {
    Radio& radio = *window_.Extras().InternetRadio();
    if (!radio.Available()) {
        RadioUnavailable();
        return;
    }
    window_.PlayEffect("WOpenFo");
    window_.OpenDialog(new RadioStationsWindow(window_.WordTable(), radio, AuxLookFor(window_.Records()), &window_));
}

}  // namespace kavra
