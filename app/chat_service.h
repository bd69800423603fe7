// The news and chat notices of the main menu and the chat window, wired to the web services, the
// state files beside the application folder, the passport and the main window's message boxes.
#pragma once

#include <QObject>
#include <memory>

#include "ui/extras/news_chat.h"
#include "ui/windows/chat_window.h"

namespace kavra {

class WebServices;
class WindowHost;
class WorldWindows;

class ChatService : public QObject, public NewsChatOwner, public ChatWindowOwner {
    Q_OBJECT

public:
    // The notices draw on `menu`.
    ChatService(WindowHost& host, WebServices& web, WorldWindows& world, QWidget* menu);
    ~ChatService() override;

    // The notices on the menu, their picture and their polling.
    NewsChat& Notices() { return *notices_; }

    // NewsChatOwner.
    Job<int> NewsJob() override;
    Job<std::optional<ChatLines>> ChatJob() override;
    bool ChatOpen() const override;
    QString NewsUrl() const override;
    ChatWindow* MakeChatWindow(const ChatOptions& options) override;

    // ChatWindowOwner.
    Job<std::optional<ChatLines>> ReadJob() override { return ChatJob(); }
    Job<bool> PostJob(const QString& text) override;
    bool PassportValid() const override;
    QDialog* OpenPassport(QWidget* parent) override;

private:
    WindowHost& host_;
    WebServices& web_;
    WorldWindows& world_;
    std::unique_ptr<NewsChat> notices_;
};

}  // namespace kavra
