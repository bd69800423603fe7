// The guest book ("Comment"): the chat window over the services' board of comments on the game,
// written under the passport like a chat line. One window at a time; its jobs go with it.
#pragma once

#include <QObject>
#include <QPointer>

#include "ui/windows/chat_window.h"

namespace kavra {

class WebServices;
class WindowHost;
class WorldWindows;

class GuestBook : public QObject, public ChatWindowOwner {
    Q_OBJECT

public:
    GuestBook(WindowHost& host, WebServices& web, WorldWindows& world);

    // Opens the window over the main window, or brings the open one forward.
    void Open();
    ChatWindow* Window() const { return window_; }

    // ChatWindowOwner.
    Job<std::optional<ChatLines>> ReadJob() override;
    Job<bool> PostJob(const QString& text) override;
    bool PassportValid() const override;
    QDialog* OpenPassport(QWidget* parent) override;

private:
    WindowHost& host_;
    WebServices& web_;
    WorldWindows& world_;
    QPointer<ChatWindow> window_;
    // The marks of new comments last only as long as the run.
    ChatOptions options_;
};

}  // namespace kavra
