// Pictures of the notices and of the options' and lobby's texts, each in the designs and languages
// where they were seen: a notice in designs 1 to 4 and in long and two-line forms, the options
// window after a switch to German, a choice that cannot be made on the "Decks" tab, the lobby's
// seat buttons in Russian and German, and the account window's country in Japanese.
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" kavra-notices-shot <folder for the pictures>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "app/account_windows.h"
#include "app/main_window.h"
#include "app/side_icons.h"
#include "app/window_look.h"
#include "app_fixture.h"
#include "offline_services.h"
#include "screen_shot.h"
#include "shown_lobby.h"
#include "ui/render/main_menu_view.h"
#include "ui/windows/account_window.h"
#include "ui/windows/options_window.h"
#include "ui/windows/tour_lobby.h"

using kavra::testing::Settle;
using kavra::testing::Shot;

namespace {

void SetLanguage(kavra::MainWindow& window, int language) {
    window.Records().settings.Language = language;
    window.WordTable().SetLanguage(language);
    window.ApplyLanguage();
}

void SetDesign(kavra::Settings& settings, int design) {
    settings.AuxWindowsDesign4 = design == 4;
    settings.AuxWindowsDesign = design == 4 ? 2 : design;
}

// The notice (or message box) the window shows now, shot and closed.
bool ShootShownNotice(const QString& path) {
    Settle();
    QWidget* shown = QApplication::activeModalWidget();
    if (!shown) return false;
    const bool ok = Shot(*shown, path);
    if (auto* dialog = qobject_cast<QDialog*>(shown)) dialog->done(0);
    Settle();
    return ok;
}

kavra::OptionsWindow* OpenOptions(kavra::MainWindow& window) {
    window.Menu()->Button(kavra::MenuButton::Options)->click();
    Settle();
    return window.findChild<kavra::OptionsWindow*>();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavra-notices-shot <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    kavra::testing::EnsureApplication();
    kavra::testing::UseOfflineServices();
    kavra::testing::AppFolder folder;
    folder.WriteGoodInstallation();
    QFile::copy(QStringLiteral(KAVRA_GRAPHICS_LIBRARY_FILE),
                QDir(folder.Path()).filePath(QStringLiteral("ZuZCGraph1.dll")));
    kavra::MainWindow window(folder.Path());
    window.show();
    kavra::testing::WaitUntil([&] { return !window.FirstPaintPending(); });
    QTest::keyRelease(&window, Qt::Key_Space);
    kavra::Settings& settings = window.Records().settings;
    bool ok = true;

    // A notice of the account window in every design, and the long and two-line forms.
    for (int design = 1; design <= 4; ++design) {
        SetDesign(settings, design);
        window.Notice(window.WordText("Transfer is successful!"));
        ok = ShootShownNotice(out + QStringLiteral("notice_design%1.png").arg(design)) && ok;
    }
    SetLanguage(window, kavra::kRussian);
    SetDesign(settings, 1);
    window.Notice(window.WordText("Add a comment when you pay, simply by inserting it from the clipboard!") + "\n" +
                  window.WordText("In case of payment, ZuZs will be credited to the account within 24 hours."));
    ok = ShootShownNotice(out + QStringLiteral("notice_long_russian_design1.png")) && ok;
    SetLanguage(window, kavra::kJapanese);
    SetDesign(settings, 4);
    window.Notice(window.WordText("Player") + " Kenji " + window.WordText("interrupted the game!") + "\n" +
                  window.WordText("You won!"));
    ok = ShootShownNotice(out + QStringLiteral("notice_two_lines_japanese_design4.png")) && ok;

    // The options window before and after a switch to German.
    for (const int design : {1, 3, 4}) {
        SetLanguage(window, kavra::kEnglish);
        SetDesign(settings, design);
        kavra::OptionsWindow* options = OpenOptions(window);
        if (!options) return 1;
        options->Tabs()->setCurrentIndex(kavra::OptionsWindow::General);
        ok = Shot(*options, out + QStringLiteral("options_design%1_english.png").arg(design)) && ok;
        options->LanguageList()->setCurrentIndex(kavra::kGerman);
        ok = Shot(*options, out + QStringLiteral("options_design%1_german.png").arg(design)) && ok;
        options->close();
        Settle();
    }
    SetLanguage(window, kavra::kEnglish);

    // A choice that cannot be made: "Random" with a classic back.
    settings.CardBack = 0;
    for (int design = 1; design <= 4; ++design) {
        SetDesign(settings, design);
        kavra::OptionsWindow* options = OpenOptions(window);
        if (!options) return 1;
        options->Tabs()->setCurrentIndex(kavra::OptionsWindow::Decks);
        ok = Shot(*options, out + QStringLiteral("options_disabled_choice_design%1.png").arg(design)) && ok;
        options->close();
        Settle();
    }
    SetDesign(settings, 2);

    // The lobby's seat buttons.
    for (const int language : {kavra::kRussian, kavra::kGerman, kavra::kEnglish}) {
        SetLanguage(window, language);
        kavra::testing::ShownLobby shown(true);
        kavra::TourLobbyWindow lobby(window.WordTable(), {"Vera", "Oslo", "10.0.0.9"}, shown,
                                     kavra::AuxLookFor(window.Records()), &window);
        lobby.show();
        kavra::testing::WaitUntil([&] { return !lobby.Busy(); });
        ok = Shot(lobby, out + QStringLiteral("lobby_seats_%1.png").arg(language)) && ok;
    }

    // The account window of a newcomer in Japanese: its country and the country list.
    SetLanguage(window, kavra::kJapanese);
    window.AccountWindowsOf().Open(false);
    Settle();
    if (auto* account = window.findChild<kavra::AccountWindow*>()) {
        account->Pages()->setCurrentIndex(0);
        ok = Shot(*account, out + QStringLiteral("account_japanese.png")) && ok;
        account->CountryList()->showPopup();
        Settle();
        ok = Shot(*account, out + QStringLiteral("account_japanese_countries.png")) && ok;
        account->CountryList()->hidePopup();
        delete account;
    }
    SetLanguage(window, kavra::kEnglish);
    return ok ? 0 : 1;
}
