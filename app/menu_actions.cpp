/*
 * Turns main-menu clicks into actions. Some open secondary windows through the host with the
 * window look taken from the records at that moment. "Mode" and the caption change settings in
 * place. Choosing a player, "Options", "Exit" and a caption change are only passed on as signals
 * for the main window to act on. Records and the dialog parent are fetched from the host on every
 * click, so settings changed in between are always seen.
 */
#include "app/menu_actions.h"

#include "app/menu_texts.h"
#include "app/window_host.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "records/club.h"
#include "records/records_context.h"
#include "ui/extras/radio.h"
#include "ui/windows/club_windows.h"
#include "ui/windows/history_window.h"
#include "ui/windows/radio_stations_window.h"

namespace kavra {

// The host's dialog parent owns this object through Qt's parent chain, so it is deleted with that
// widget.
MenuActions::MenuActions(WindowHost& host, MainMenuView& menu, const AccountData& account, WorldWindows& world,
                         Radio& radio)
    : QObject(host.DialogParent()), host_(host), menu_(menu), account_(account), world_(world), radio_(radio) {}

void MenuActions::ChoosePlayer(int slot) { emit PlayerChosen(slot); }

void MenuActions::ButtonClicked(MenuButton which) {
    RecordsContext& records = host_.Records();
    QWidget* parent = host_.DialogParent();
    switch (which) {
        case MenuButton::NewPlayer:
            ChoosePlayer(kNewPlayerSlot);
            break;
        case MenuButton::TopTen:
            // The dark design shows the club's top ten among the world tables: the local club's,
            // or the network club's while network games are chosen.
            if (records.settings.AuxWindowsDesign4) {
                world_.OpenWorldTopTen(parent,
                                       records.settings.NetworkGame ? kNetClubWorldTable : kLocalClubWorldTable);
                // The world top ten replaces the club window here, so neither the sound nor the
                // local window follows.
                break;
            }
            host_.PlayEffect("WOpenFo");
            host_.OpenDialog(new ClubTopTenWindow(records, AuxLookFor(records), parent));
            break;
        case MenuButton::History:
            host_.PlayEffect("WOpenFo");
            host_.OpenDialog(new HistoryWindow(records, historySelection_, AuxLookFor(records), parent));
            break;
        case MenuButton::Mode: {
            host_.PlayEffect("WOpenFo");
            Settings& settings = records.settings;
            // Toggles between 2 and 1; any other stored value becomes 2, e.g. 2→1, 1→2, 0→2.
            settings.ClubViewMode = settings.ClubViewMode == 2 ? 1 : 2;
            // Only the texts are rebuilt, from the records just changed, so the new mode shows
            // without rebuilding the whole menu.
            menu_.ApplyTexts(BuildMenuTexts(records, account_));
            break;
        }
        case MenuButton::Options:
            host_.PlayEffect("WOpenFo");
            emit OptionsWanted();
            break;
        case MenuButton::Exit:
            emit ExitWanted();
            break;
    }
}

void MenuActions::CaptionClicked() {
    Settings& settings = host_.Records().settings;
    // Cycles 1..7 and wraps from 7 (or anything above it) to 1, e.g. 3→4, 7→1; a value below 1
    // just steps up, e.g. 0→1.
    settings.CaptionStyle = settings.CaptionStyle >= 7 ? 1 : settings.CaptionStyle + 1;
    emit MenuRebuildWanted();
}

void MenuActions::RadioUnavailable() {
    // Both the list file and the library file are named because the notice does not tell which one
    // failed.
    host_.Notice(WordText(host_.WordTable(), "Can`t find ") + QString::fromLatin1(kRadioListFile) + " + " +
                   QString::fromLatin1(kRadioLibraryFile));
}

void MenuActions::ShowRadio() {
    // Without the radio the notice shows instead of the window, and no opening sound plays.
    if (!radio_.Available()) {
        RadioUnavailable();
        return;
    }
    host_.PlayEffect("WOpenFo");
    host_.OpenDialog(
        new RadioStationsWindow(host_.WordTable(), radio_, AuxLookFor(host_.Records()), host_.DialogParent()));
}

}  // namespace kavra
