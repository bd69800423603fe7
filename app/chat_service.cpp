#include "app/chat_service.h"

#include <QDateTime>
#include <QDir>

#include "app/main_window.h"
#include "app/texts.h"
#include "app/window_look.h"

namespace kavra {

ChatService::ChatService(MainWindow& window) : QObject(&window), window_(window) {
    QDir parent(QString::fromStdString(window.Records().AppFolder()));
    parent.cdUp();
    notices_ = std::make_unique<NewsChat>(window.Menu(), parent.absolutePath(), window.WordTable(), *this);
    connect(notices_.get(), &NewsChat::BrowserWanted, this,
            [this](const QString& url) { window_.OpenInBrowser(QUrl(url)); });
    connect(notices_.get(), &NewsChat::NoticeWanted, this, [this](const QString& text) { window_.Notice(text); });
    connect(notices_.get(), &NewsChat::EffectWanted, this,
            [this](const QString& name) { window_.PlayEffect(name.toLatin1().constData()); });
}

ChatService::~ChatService() = default;

Job<int> ChatService::NewsJob() { return window_.Web().NewsJob(); }
Job<std::optional<ChatLines>> ChatService::ChatJob() { return window_.Web().ChatJob(); }
bool ChatService::ChatOpen() const { return window_.Records().settings.WorldTopTenOpen; }
QString ChatService::NewsUrl() const { return QString::fromStdString(window_.Records().settings.NewsUrl); }

ChatWindow* ChatService::MakeChatWindow(const ChatOptions& options) {
    auto* chat = new ChatWindow(window_.WordTable(), *this, options, AuxLookFor(window_.Records()), &window_);
    connect(chat, &ChatWindow::NoticeWanted, this, [this](const QString& text) { window_.Notice(text); });
    connect(chat, &ChatWindow::EffectWanted, this,
            [this](const QString& name) { window_.PlayEffect(name.toLatin1().constData()); });
    return chat;
}

Job<bool> ChatService::PostJob(const QString& text) {
    return window_.Web().PostChatJob(text,
                                     ChatDateText(QDateTime::currentDateTime(), ProductNameText(window_.WordTable())));
}

bool ChatService::PassportValid() const { return window_.Web().ChatPassportValid(); }

QDialog* ChatService::OpenPassport(QWidget* parent) { return window_.World().OpenPassport(parent); }

}  // namespace kavra
