// Looking at the chat: two copies of the game talk through our services server (in this process,
// on loopback), then the chat window of one and its menu with the news and chat picture are shot.
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" kavra-chat-shot <folder for the pictures>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "app/main_window.h"
#include "app_fixture.h"
#include "loopback_services.h"
#include "records/settings.h"
#include "screen_shot.h"
#include "ui/extras/news_chat.h"

using kavra::testing::Shot;
using kavra::testing::WaitUntil;

namespace {

struct Copy {
    kavra::testing::AppFolder folder;
    kavra::testing::RecordingMessages messages;
    std::unique_ptr<kavra::MainWindow> window;

    void Start(const char* nick, const char* city, const char* country, const char* sex) {
        folder.WriteGoodInstallation();
        window = std::make_unique<kavra::MainWindow>(folder.Path(), &messages);
        window->SetBrowser([](const QUrl&) { return true; });
        window->show();
        WaitUntil([&] { return !window->FirstPaintPending(); });
        QTest::keyRelease(window.get(), Qt::Key_Space);
        kavra::Settings& s = window->Records().settings;
        s.WorldNick = nick, s.WorldCity = city, s.WorldCountry = country, s.WorldSex = sex;
        WaitUntil([&] { return !window->Extras().Notices().Checking(); });
    }
    kavra::ChatWindow* Chat() {
        if (!window->Extras().Notices().Window()) {
            window->Extras().Notices().OpenChat();
            if (auto* chat = window->Extras().Notices().Window())
                QSignalSpy(chat, &kavra::ChatWindow::ListShown).wait(10000);
        }
        return window->Extras().Notices().Window();
    }
    void Say(const QString& text) {
        kavra::ChatWindow* chat = Chat();
        if (!chat) return;
        QSignalSpy shown(chat, &kavra::ChatWindow::ListShown);
        chat->Input()->setText(text);
        chat->Send();
        shown.wait(10000);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavra-chat-shot <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    kavra::testing::EnsureApplication();
    Copy vera, tom;
    const auto data = std::filesystem::path(vera.folder.Parent().toStdString()) / "server-data";
    kavra::testing::InProcessServices services(data);
    if (services.Base().empty()) return 1;
    ::setenv(kavra::kDirectoryVariable, services.Directory().c_str(), 1);
    vera.Start("Vera", "Omsk", "1-001", "W");
    tom.Start("Tom", "Brno", "1-010", "M");

    const char* lines[][2] = {{"v", "Hello everybody! Anyone for a game tonight?"},
                              {"t", "Hi Vera, I am in. Brno says hello."},
                              {"v", "Great! Table 3 at 20:00, bring your best bluff."},
                              {"t", "Two pairs again... the river hates me."},
                              {"v", "Pot odds, Tom, pot odds!"},
                              {"t", "Привет всем из Брно!"},
                              {"v", "Who won the weekly cup?"},
                              {"t", "Jan from Riga, 812 points."},
                              {"v", "See you at the tables!"}};
    for (const auto& line : lines) (line[0][0] == 'v' ? vera : tom).Say(QString::fromUtf8(line[1]));
    // Tom has seen up to here; Vera writes once more so his list shows one new line.
    if (kavra::ChatWindow* chat = tom.Chat()) chat->close();
    WaitUntil([&] { return tom.window->Extras().Notices().Window() == nullptr; });
    tom.Chat();
    if (auto* chat = tom.Chat()) chat->close();
    WaitUntil([&] { return tom.window->Extras().Notices().Window() == nullptr; });
    vera.Say(QStringLiteral("Last call: the tables open in five minutes!"));
    if (kavra::ChatWindow* chat = vera.Chat()) chat->close();

    bool ok = true;
    kavra::ChatWindow* chat = tom.Chat();
    if (!chat) return 1;
    chat->Input()->setText(QStringLiteral("Coming!"));
    ok = Shot(*chat, out + QStringLiteral("chat_window.png")) && ok;
    chat->close();
    WaitUntil([&] { return tom.window->Extras().Notices().Window() == nullptr; });

    // The menu of a larger window with news waiting: the blue siren lit.
    services.Store().AddNews("The weekly cup starts on Friday.", "2026-12-13");
    kavra::MainWindow& window = *vera.window;
    window.Records().settings.WindowSize = 4;
    window.ApplyWindowSize();
    window.RefreshMenu(0);
    QSignalSpy checked(&window.Extras().Notices(), &kavra::NewsChat::NewsChecked);
    window.Extras().Notices().CheckNews();
    checked.wait(10000);
    // The other copy's window stands in the middle of the screen; the shot is of this one alone.
    tom.window->hide();
    ok = Shot(window, out + QStringLiteral("chat_menu.png")) && ok;
    tom.window.reset();
    vera.window.reset();
    return ok ? 0 : 1;
}
