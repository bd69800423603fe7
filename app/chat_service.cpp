/*
 * Connects the menu's news and chat notices and the chat window to the web services and the host.
 * The constructor keeps the notices' state in the folder above the application folder. It forwards
 * their browser, notice and effect requests to the host, and MakeChatWindow wires each new chat
 * window the same way. The read, news and post jobs come from WebServices, and the passport is
 * opened through WorldWindows.
 */
#include "app/chat_service.h"

#include <QDateTime>
#include <QDir>

#include "app/texts.h"
#include "app/web_services.h"
#include "app/window_host.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "records/records_context.h"

namespace kavra {

ChatService::ChatService(WindowHost& host, WebServices& web, WorldWindows& world, QWidget* menu)
    : QObject(host.DialogParent()), host_(host), web_(web), world_(world) {
    QDir parent(QString::fromStdString(host.Records().AppFolder()));
    // The notices are given the absolute path of the application folder's parent.
    parent.cdUp();
    notices_ = std::make_unique<NewsChat>(menu, parent.absolutePath(), host.WordTable(), *this);
    connect(notices_.get(), &NewsChat::BrowserWanted, this,
            [this](const QString& url) { host_.OpenInBrowser(QUrl(url)); });
    connect(notices_.get(), &NewsChat::NoticeWanted, this, [this](const QString& text) { host_.Notice(text); });
    connect(notices_.get(), &NewsChat::EffectWanted, this,
            [this](const QString& name) { host_.PlayEffect(name.toLatin1().constData()); });
}

ChatService::~ChatService() = default;

Job<int> ChatService::NewsJob() { return web_.NewsJob(); }
Job<std::optional<ChatLines>> ChatService::ChatJob() { return web_.ChatJob(); }
// Chat counts as open exactly when the world top ten is set open in the settings.
bool ChatService::ChatOpen() const { return host_.Records().settings.WorldTopTenOpen; }
QString ChatService::NewsUrl() const { return QString::fromStdString(host_.Records().settings.NewsUrl); }

ChatWindow* ChatService::MakeChatWindow(const ChatOptions& options) {
    auto* chat = new ChatWindow(host_.WordTable(), *this, options, AuxLookFor(host_.Records()), host_.DialogParent());
    connect(chat, &ChatWindow::NoticeWanted, this, [this](const QString& text) { host_.Notice(text); });
    connect(chat, &ChatWindow::EffectWanted, this,
            [this](const QString& name) { host_.PlayEffect(name.toLatin1().constData()); });
    return chat;
}

Job<bool> ChatService::PostJob(const QString& text) {
    // The post's date text is fixed when the job is made, together with the product name.
    return web_.PostChatJob(text, ChatDateText(QDateTime::currentDateTime(), ProductNameText(host_.WordTable())));
}

bool ChatService::PassportValid() const { return web_.ChatPassportValid(); }

QDialog* ChatService::OpenPassport(QWidget* parent) { return world_.OpenPassport(parent); }

}  // namespace kavra
