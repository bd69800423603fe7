/*
 * Builds the window's two context menus once, keeps their item texts and enabled states in step
 * with what the window is doing, and runs what each item asks for. Every action starts with empty
 * text, so the items stay blank until ApplyTexts runs. SessionItemsEnabled, NameChangeEnabled and
 * IntroDismissed switch items as a session starts or ends and the intro goes. Open chooses the
 * second menu when the right click lands on the menu caption or on the table's info panel. The
 * score and rename handlers recheck that a session runs.
 */
#include "app/popup_menus.h"

#include <QMenu>

#include "app/about.h"
#include "app/general_score.h"
#include "app/guest_book.h"
#include "app/main_window.h"
#include "app/menu_actions.h"
#include "app/menu_extras.h"
#include "app/side_icons.h"
#include "app/window_look.h"
#include "records/club.h"
#include "records/history.h"
#include "records/text_lines.h"
#include "ui/extras/news_chat.h"
#include "ui/render/main_menu_view.h"
#include "ui/table/table_geometry.h"
#include "ui/windows/club_windows.h"
#include "ui/windows/player_name_window.h"

namespace kavra {

PopupMenus::PopupMenus(MainWindow& window) : QObject(&window), window_(window) {
    guestBook_ = new GuestBook(window, window.Web(), window.World());
    // Actions made by addAction belong to their menu, and each menu belongs to the window, so
    // nothing here is deleted by hand.
    popup_ = new QMenu(&window);
    GenCount = popup_->addAction(QString());
    Quit = popup_->addAction(QString());
    ChangeNameItem = popup_->addAction(QString());
    popup_->addSeparator();
    MSpeed = popup_->addAction(QString());
    MRadio = popup_->addAction(QString());
    MChat = popup_->addAction(QString());
    popup_->addSeparator();
    Help = popup_->addAction(QString());
    About = popup_->addAction(QString());
    connect(GenCount, &QAction::triggered, this, &PopupMenus::ShowGeneralScore);
    connect(Quit, &QAction::triggered, &window, &MainWindow::ExitToMenu);
    connect(ChangeNameItem, &QAction::triggered, this, &PopupMenus::ChangeName);
    connect(Help, &QAction::triggered, this, [&window] { window.Icons().ShowHelp(); });
    connect(MSpeed, &QAction::triggered, this, [&window] { window.OpenOtherWindow(QStringLiteral("Speed")); });
    connect(About, &QAction::triggered, this, [&window] { OpenAboutWindow(window, window.Web()); });
    connect(MRadio, &QAction::triggered, this, [&window] { window.Actions().ShowRadio(); });
    connect(MChat, &QAction::triggered, this, [&window] { window.Extras().Notices().OpenChat(); });
    // Only Speed, Help and About work from the start; the other items wait for a session or the
    // dismissed intro.
    Quit->setEnabled(false);
    GenCount->setEnabled(false);
    ChangeNameItem->setEnabled(false);
    MRadio->setEnabled(false);
    MChat->setEnabled(false);

    popup2_ = new QMenu(&window);
    MConv = popup2_->addAction(QString());
    // Comment stays enabled in every mode.
    Book = popup2_->addAction(QString());
    // The convention belongs to a game being played: a session enables it and the menu disables it.
    MConv->setEnabled(false);
    connect(MConv, &QAction::triggered, this, &PopupMenus::ShowConvention);
    connect(Book, &QAction::triggered, this, &PopupMenus::ShowComment);
}

void PopupMenus::ApplyTexts() {
    GenCount->setText(window_.WordText("General score"));
    Quit->setText(window_.WordText("Exit to menu"));
    ChangeNameItem->setText(window_.WordText("To change a name"));
    MSpeed->setText(window_.WordText("Speed"));
    Help->setText(window_.WordText("Help"));
    About->setText(window_.WordText("About"));
    MRadio->setText(window_.WordText("Radio"));
    MChat->setText(window_.WordText("Chat"));
    MConv->setText(window_.WordText("Convention"));
    Book->setText(window_.WordText("Comment"));
}

// Ending a session also disables renaming, but starting one leaves renaming to NameChangeEnabled,
// because only some sessions allow it.
void PopupMenus::SessionItemsEnabled(bool on) {
    GenCount->setEnabled(on);
    Quit->setEnabled(on);
    MConv->setEnabled(on);
    if (!on) ChangeNameItem->setEnabled(false);
}

void PopupMenus::NameChangeEnabled(bool on) { ChangeNameItem->setEnabled(on); }

// Nothing here disables Radio and Chat again.
void PopupMenus::IntroDismissed() {
    MRadio->setEnabled(true);
    MChat->setEnabled(true);
}

void PopupMenus::Open(const QPoint& point, const QPoint& globalPoint) {
    (SecondPopupAt(point) ? popup2_ : popup_)->popup(globalPoint);
}

// In menu mode the point is mapped into the menu view and tested against its caption rectangle;
// the menu view must exist then. At a running table it is mapped into the table area and tested
// against the info panel. In every other case the main menu opens.
bool PopupMenus::SecondPopupAt(const QPoint& point) const {
    if (window_.MenuMode()) {
        const MainMenuView* menu = window_.Menu();
        const PixelRect& caption = menu->Geometry().Caption;
        return QRect(caption.left, caption.top, caption.width, caption.height).contains(menu->mapFrom(&window_, point));
    }
    if (!window_.SessionRunning()) return false;
    const PixelRect panel = TableGeometryFor(window_.Layout(), false, false).infoPanel;
    return QRect(panel.left, panel.top, panel.width, panel.height)
        .contains(window_.TableArea()->mapFrom(&window_, point));
}

void PopupMenus::ShowConvention() {
    window_.PlayEffect("WOpenFo");
    window_.Notice(
        window_.WordText("Kavra is free software: you may play, share, study and change it under the GNU General "
                         "Public License, version 3 or later. It comes with no warranty."));
}

void PopupMenus::ShowComment() {
    window_.PlayEffect("WOpenFo");
    guestBook_->Open();
}

void PopupMenus::ShowGeneralScore() {
    MainWindow& window = window_;
    if (!window.SessionRunning()) return;
    const CurrentPlayer& player = window.Records().club.player;
    long long dealsAtStart = 0;
    // DealsAtStart is a decimal string read into a value that starts at 0.
    ParseDecimal(player.DealsAtStart, dealsAtStart, true);
    // Before the table reports, the session counts as no deals and no chips.
    const GameSession* session = window.Session();
    // With no session, DealsAtStart "120" gives 120 career deals and 0 chips, and the kind below
    // falls back to Computer.
    const auto [careerDeals, chips] = session ? session->Progress() : std::pair<long long, long long>(dealsAtStart, 0);
    const TCount count =
        GeneralScoreOf({session ? session->Kind() : GameKind::Computer, &player, careerDeals, chips});
    window.OpenDialog(new CountWindow(window.WordTable(), QString::fromStdString(player.Name), count,
                                      AuxLookFor(window.Records()), &window));
}

// DealsAtStart and Slot are copied before the name window opens, because that window works on the
// player record; NameChanged writes the old deal count back afterwards.
void PopupMenus::ChangeName() {
    MainWindow& window = window_;
    if (!window.SessionRunning()) return;
    const CurrentPlayer& player = window.Records().club.player;
    const std::string dealsAtStart = player.DealsAtStart;
    const int slot = player.Slot;
    auto* nameWindow =
        new PlayerNameWindow(window.Records(), kNewPlayerSlot, AuxLookFor(window.Records()), &window, true);
    // The session is checked again, because it may have ended while the dialog was open.
    connect(nameWindow, &QDialog::accepted, this, [this, dealsAtStart, slot] {
        if (window_.SessionRunning()) NameChanged(dealsAtStart, slot);
    });
    window.OpenDialog(nameWindow);
}

void PopupMenus::NameChanged(const std::string& dealsAtStart, int slot) {
    RecordsContext& records = window_.Records();
    CurrentPlayer& player = records.club.player;
    // Only a slot in 1..kClubMembers renames a stored club member; any other slot skips the club
    // file and only restores the deal count.
    if (slot >= 1 && slot <= kClubMembers) RenameMember(records, records.ClubPath(), slot);
    player.DealsAtStart = dealsAtStart;
    window_.Notice(window_.WordText("Your name and/or the password were successfully changed!\n\rNew name: ") +
                   QString::fromStdString(player.Name));
    // A running session shows the new name at the own seat.
    if (GameSession* session = window_.Session()) session->PlayerRenamed();
}

}  // namespace kavra
