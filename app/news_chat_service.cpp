/*
 * Builds the main menu's news and chat notices. Each hook of the service is a lambda that captures
 * the main window by reference and looks up the web jobs, settings, words and sounds at call time,
 * not when the hook is built. The NewsChat must therefore not outlive the window. Opening the chat
 * window builds a second set of hooks in the same way and hands back a TFormChat parented to the
 * window.
 */
#include "app/news_chat_service.h"

#include <QDateTime>
#include <QDir>

#include "app/main_window.h"
#include "app/texts.h"
#include "app/web_services.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "ui/extras/news_chat.h"
#include "ui/render/main_menu_view.h"

namespace kavra {

std::unique_ptr<NewsChat> MakeNewsChat(MainWindow& window) {
    QDir parent(QString::fromStdString(window.Records().AppFolder()));
    // The folder passed on is the application folder's parent; if there is no parent, cdUp fails
    // and the application folder itself stays.
    parent.cdUp();
    NewsChatService service;
    service.newsJob = [&window] { return window.Web().NewsJob(); };
    service.chatJob = [&window] { return window.Web().ChatJob(); };
    // The chat is treated as open when the WorldTopTenOpen setting is set.
    service.chatOpen = [&window] { return window.Records().settings.WorldTopTenOpen; };
    service.newsUrl = [&window] { return QString::fromStdString(window.Records().settings.NewsUrl); };
    service.openBrowser = [&window](const QString& url) { window.OpenInBrowser(QUrl(url)); };
    service.notice = [&window](const QString& text) { window.Notice(text); };
    service.word = [&window](std::string_view key) { return window.WordText(key); };
    // The effect name goes to PlayEffect as Latin-1 bytes.
    service.effect = [&window](const QString& name) { window.PlayEffect(name.toLatin1().constData()); };
    service.showWindow = [&window](QDialog* dialog) { window.OpenDialog(dialog); };
    service.makeChatWindow = [&window](const ChatOptions& options, std::function<void(const ChatOptions&)> keep) {
        ChatWindowService chat;
        chat.readJob = [&window] { return window.Web().ChatJob(); };
        chat.postJob = [&window](const QString& text) {
            // Each post is stamped with the current local time and the product name when it is
            // sent, not when the window opens.
            return window.Web().PostChatJob(
                text, ChatDateText(QDateTime::currentDateTime(), ProductNameText(window.WordTable())));
        };
        chat.passportValid = [&window] { return window.Web().ChatPassportValid(); };
        chat.openPassport = [&window](QWidget* parent, std::function<void()> closed) {
            window.World().OpenPassport(parent, std::move(closed));
        };
        // The chat window hands its changed options to `keep`, so the caller decides where they
        // are stored.
        chat.optionsChanged = std::move(keep);
        chat.notice = [&window](const QString& text) { window.Notice(text); };
        chat.effect = [&window](const QString& name) { window.PlayEffect(name.toLatin1().constData()); };
        // Parented to the window, so Qt deletes it with the window unless it is closed earlier.
        return new TFormChat(window.WordTable(), std::move(chat), options, AuxLookFor(window.Records()), &window);
    };
    return std::make_unique<NewsChat>(window.Menu(), parent.absolutePath(), std::move(service));
}

}  // namespace kavra
