// The options dialog as the main window opens it: what each change of a setting does to the window,
// the menu, the music and the card table at once.
#include <QGuiApplication>
#include <QScreen>

#include "app/main_window.h"
#include "engine/cards.h"
#include "net/web/file_download.h"
#include "ui/table/form_speed.h"
#include "ui/table/table_pictures.h"

namespace kavra {

// Reloads card pictures when no session runs, then opens the options form with a freshly built
// hook set and the records' settings.
void MainWindow::ShowOptions() {
    // The "Cards" tab shows the chosen faces, which the menu has not needed so far.
    if (!SessionRunning()) ReloadCardPictures();
    OpenDialog(new TFormOptions(words_, records_->settings, appFolder_, OptionsWindowHooks(), AuxWindowLook(), this));
}

// On the menu only the menu is rebuilt; otherwise the window takes its size. A running table then
// applies the layout too.
void MainWindow::RedrawAfterOptions() {
    if (menuMode_) {
        RefreshMenu(0);
    } else {
        ApplyWindowSize();
    }
    if (SessionRunning() && session_) session_->ApplyWindowSize(layout_);
}

// With no table there is nothing to do. During a session, applying the layout to the table
// replaces the explicit loads below.
void MainWindow::ReloadCardPictures() {
    if (!session_) return;
    if (SessionRunning()) {
        session_->ApplyWindowSize(layout_);
        return;
    }
    // On the menu the table is not drawn; loading now still finds a set that cannot be loaded.
    if (TablePictures* pictures = session_->Pictures()) {
        pictures->LoadFaces(records_->settings, layout_);
        pictures->LoadBacks(records_->settings, layout_);
    }
}

// Every hook captures this, so the hooks must not outlive the window. lastTab points at
// optionsTab_, so the tab is kept in the window from one opening of the form to the next.
OptionsHooks MainWindow::OptionsWindowHooks() {
    OptionsHooks hooks;
    hooks.lastTab = &optionsTab_;
    hooks.screenSize = [this] {
        // Falls back to the primary screen, then to the design size when no screen exists.
        const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
        return shown ? shown->size() : QSize(kDesignWidth, kDesignHeight);
    };
    hooks.playEffect = [this](const QString& name) { Effect(name.toLatin1().constData()); };
    hooks.message = [this](const QString& text) { Message(MessageKind::Error, text); };
    hooks.languageChanged = [this] { ApplyLanguage(); };
    hooks.windowSizeChanged = [this] {
        // The redraw comes first. Off-session the pictures are reloaded at the new layout;
        // on-session the redraw has already resized the table.
        RedrawAfterOptions();
        if (!SessionRunning()) ReloadCardPictures();
    };
    hooks.networkGameChanged = [this] {
        if (menuMode_) RefreshMenu(0);
    };
    hooks.musicChanged = [this](bool on) {
        // The table plays no song during a game; the menu and the intro do.
        if (session_ && (!on || !SessionRunning())) session_->SetMusicPlaying(on);
    };
    hooks.gifAnimationChanged = [this] {
        if (menuMode_) RefreshMenu(0);
    };
    hooks.cursorsChanged = [this] { ApplyCursors(); };
    hooks.radioSourceChanged = [this] { LoadRadio(); };
    hooks.buttonsChanged = [this] {
        // Every cards button anywhere under the window takes the NewButtons setting.
        for (auto* button : findChildren<TZuZCardsButton*>()) button->SetNata(records_->settings.NewButtons);
        if (menuMode_) RefreshMenu(0);
    };
    // Fonts, background, menu design and design changes all take the same redraw path.
    hooks.fontsChanged = [this] { RedrawAfterOptions(); };
    hooks.reloadFaces = [this] { ReloadCardPictures(); };
    hooks.reloadBacks = [this] { ReloadCardPictures(); };
    hooks.reloadBackground = [this] { RedrawAfterOptions(); };
    hooks.reloadMenuDesign = [this] { RedrawAfterOptions(); };
    hooks.designChanged = [this] { RedrawAfterOptions(); };
    hooks.sampleCards = [this] {
        std::vector<QImage> cards;
        TablePictures* pictures = session_ ? session_->Pictures() : nullptr;
        if (!pictures) return cards;
        // The result may hold fewer than four images if a card string fails to parse, and it is
        // empty with no picture set.
        for (const char* card : {"As", "Kh", "Qd", "Jc"}) {
            if (const auto text = ParseCard(card)) cards.push_back(pictures->FacePicture(*text));
        }
        return cards;
    };
    // closed runs when the speed form finishes, whatever its result. With no pictures the form
    // never opens, so closed is never called.
    hooks.showSpeed = [this](QWidget* parent, std::function<void()> closed) {
        TablePictures* pictures = session_ ? session_->Pictures() : nullptr;
        if (!pictures) return;
        const WordLookup word = [this](std::string_view english) { return words_.Word(english); };
        auto* speed = new TFormSpeed(records_->settings, *pictures, word, parent);
        speed->setAttribute(Qt::WA_DeleteOnClose);
        connect(speed, &QDialog::finished, this, [closed = std::move(closed)] {
            if (closed) closed();
        });
        speed->open();
    };
    hooks.showPassport = [this](QWidget* parent) { world_->OpenPassport(parent); };
    hooks.download = [this](int library) -> Job<bool> {
        // library must index kOptionalLibraries. n scans 1..kLibraryDownloads for the matching
        // file name and ends one past the range if there is none.
        const std::string name = kOptionalLibraries[static_cast<std::size_t>(library)];
        int n = 1;
        while (n <= web::kLibraryDownloads && web::LibraryFileName(n) != name) ++n;
        return [n, site = SiteUrl(), folder = appFolder_.toStdString()](std::stop_token stop) {
            web::DownloadOptions options;
            options.stop = std::move(stop);
            return web::LibraryDownload(n, site, folder, options).ok;
        };
    };
    return hooks;
}

}  // namespace kavra
