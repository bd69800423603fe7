/*
 * Turns each change made in the options dialog into its immediate effect on the window, the menu,
 * the music and the card table, and answers the dialog's requests as its OptionsOwner. Open builds
 * the dialog from the records' settings and the app folder, wires its signals through Connect and
 * hands it to the window. Redraw and ReloadCardPictures share one rule: while a session runs, the
 * table takes the current layout; otherwise the menu or window is refreshed and pictures load
 * straight into the table's picture set. lastTab_ remembers the tab last shown, and the dialog
 * reads it back through LastTab.
 */
#include "app/options_effects.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/main_window.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "engine/cards.h"
#include "net/web/file_download.h"
#include "ui/graphics/cards_button.h"
#include "ui/table/speed_window.h"
#include "ui/table/table_pictures.h"

namespace kavra {

// The window is the Qt parent, so this object is deleted with the window it refers to.
OptionsEffects::OptionsEffects(MainWindow& window) : QObject(&window), window_(window) {}

// The signals are connected before OpenDialog shows the dialog, so no change the player makes can
// be emitted before its handler exists.
OptionsWindow* OptionsEffects::Open() {
    // The "Cards" tab shows the chosen faces, which the menu has not needed so far.
    if (!window_.SessionRunning()) ReloadCardPictures();
    RecordsContext& records = window_.Records();
    auto* dialog = new OptionsWindow(window_.WordTable(), records.settings, QString::fromStdString(records.AppFolder()),
                                     this, AuxLookFor(records), &window_);
    Connect(*dialog);
    window_.OpenDialog(dialog);
    return dialog;
}

// The lambdas capture the window by reference; the dialog is also a child of that window, so the
// window is alive whenever the dialog can emit.
void OptionsEffects::Connect(OptionsWindow& dialog) {
    MainWindow& window = window_;
    // Network-game and GIF changes only show on the main menu, so during a game this does nothing.
    const auto redrawMenu = [&window] {
        if (window.MenuMode()) window.RefreshMenu(0);
    };
    // Stored for LastTab.
    connect(&dialog, &OptionsWindow::TabShown, this, [this](int tab) { lastTab_ = tab; });
    connect(&dialog, &OptionsWindow::EffectWanted, this,
            [&window](const QString& name) { window.PlayEffect(name.toLatin1().constData()); });
    connect(&dialog, &OptionsWindow::MessageWanted, this,
            [&window](const QString& text) { window.Message(MessageKind::Error, text); });
    connect(&dialog, &OptionsWindow::LanguageChanged, &window, &MainWindow::ApplyLanguage);
    // Redraw runs first. Pictures are reloaded only off-session, because during a session Redraw
    // has already applied the layout to the table and a reload would apply it a second time.
    connect(&dialog, &OptionsWindow::WindowSizeChanged, this, [this] {
        Redraw();
        if (!window_.SessionRunning()) ReloadCardPictures();
    });
    connect(&dialog, &OptionsWindow::NetworkGameChanged, this, redrawMenu);
    connect(&dialog, &OptionsWindow::MusicChanged, this, &OptionsEffects::MusicChanged);
    connect(&dialog, &OptionsWindow::GifAnimationChanged, this, redrawMenu);
    connect(&dialog, &OptionsWindow::CursorsChanged, &window, &MainWindow::ApplyCursors);
    connect(&dialog, &OptionsWindow::RadioSourceChanged, this, [&window] { window.LoadRadio(); });
    connect(&dialog, &OptionsWindow::ButtonsChanged, this, &OptionsEffects::ButtonsChanged);
    connect(&dialog, &OptionsWindow::FontsChanged, this, &OptionsEffects::Redraw);
    // Faces and backs share one handler, which loads both sets together.
    connect(&dialog, &OptionsWindow::FacesChanged, this, &OptionsEffects::ReloadCardPictures);
    connect(&dialog, &OptionsWindow::BacksChanged, this, &OptionsEffects::ReloadCardPictures);
    connect(&dialog, &OptionsWindow::BackgroundChanged, this, &OptionsEffects::Redraw);
    connect(&dialog, &OptionsWindow::MenuDesignChanged, this, &OptionsEffects::Redraw);
    connect(&dialog, &OptionsWindow::DesignChanged, this, &OptionsEffects::Redraw);
    connect(&dialog, &OptionsWindow::PassportWanted, this,
            [&window, &dialog] { window.World().OpenPassport(&dialog); });
}

// On the menu only the menu is rebuilt; elsewhere the window takes its new size. A running table
// then applies the layout as well, so a design change during a game reaches both the window and
// the table.
void OptionsEffects::Redraw() {
    if (window_.MenuMode()) {
        window_.RefreshMenu(0);
    } else {
        window_.ApplyWindowSize();
    }
    SharedTable* table = window_.Table();
    if (window_.SessionRunning() && table) table->ApplyWindowSize(window_.Layout());
}

// With no table there is nothing to load into. During a session the table takes the layout and the
// method returns without the explicit loads below.
void OptionsEffects::ReloadCardPictures() {
    SharedTable* table = window_.Table();
    if (!table) return;
    if (window_.SessionRunning()) {
        table->ApplyWindowSize(window_.Layout());
        return;
    }
    // On the menu the table is not drawn; loading now still finds a set that cannot be loaded.
    if (TablePictures* pictures = table->Pictures()) {
        // Both sets are loaded at the current layout, faces first and then backs.
        pictures->LoadFaces(window_.Records().settings, window_.Layout());
        pictures->LoadBacks(window_.Records().settings, window_.Layout());
    }
}

void OptionsEffects::MusicChanged(bool on) {
    // The table plays no song during a game; the menu and the intro do.
    SharedTable* table = window_.Table();
    // Turning music off always stops the table's song. Turning it on reaches the table only when
    // no session runs, so switching music on mid-game leaves the table silent.
    if (table && (!on || !window_.SessionRunning())) table->SetMusicPlaying(on);
}

void OptionsEffects::ButtonsChanged() {
    // findChildren searches the whole widget tree, so every CardsButton at any depth takes the
    // NewButtons setting.
    for (auto* button : window_.findChildren<CardsButton*>()) button->SetNata(window_.Records().settings.NewButtons);
    if (window_.MenuMode()) window_.RefreshMenu(0);
}

QSize OptionsEffects::ScreenSize() const {
    // Falls back from the window's screen to the primary screen, and to the design size when
    // neither exists.
    const QScreen* shown = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
    return shown ? shown->size() : QSize(kDesignWidth, kDesignHeight);
}

std::vector<QImage> OptionsEffects::SampleCards() const {
    std::vector<QImage> cards;
    SharedTable* table = window_.Table();
    TablePictures* pictures = table ? table->Pictures() : nullptr;
    if (!pictures) return cards;
    // Four fixed sample cards. The result is empty when there is no table or no picture set, and
    // any string ParseCard rejects is skipped, so it may hold fewer than four.
    for (const char* card : {"As", "Kh", "Qd", "Jc"}) {
        if (const auto text = ParseCard(card)) cards.push_back(pictures->FacePicture(*text));
    }
    return cards;
}

// Returns null when the table has no pictures. Otherwise the window is shown window-modal with
// open() and deletes itself on close, so the returned pointer is valid only until then.
QDialog* OptionsEffects::OpenSpeedWindow(QWidget* parent) {
    SharedTable* table = window_.Table();
    TablePictures* pictures = table ? table->Pictures() : nullptr;
    if (!pictures) return nullptr;
    const Words& words = window_.WordTable();
    const WordLookup word = [&words](std::string_view english) { return words.Word(english); };
    auto* speed = new SpeedWindow(window_.Records().settings, *pictures, word, parent);
    speed->setAttribute(Qt::WA_DeleteOnClose);
    speed->open();
    return speed;
}

Job<bool> OptionsEffects::DownloadJob(int library) {
    // library must be a valid index into kOptionalLibraries.
    const std::string name = kOptionalLibraries[static_cast<std::size_t>(library)];
    int n = 1;
    while (n <= web::kLibraryDownloads && web::LibraryFileName(n) != name) ++n;
    // The job copies n, the site and the folder, so it can run after this call returns; its stop
    // token is moved into the download options.
    return [n, site = window_.SiteUrl(), folder = window_.Records().AppFolder()](std::stop_token stop) {
        web::DownloadOptions options;
        options.stop = std::move(stop);
        return web::LibraryDownload(n, site, folder, options).ok;
    };
}

}  // namespace kavra
