// The guest book ("Comment"): the chat window over the services' board of comments on the game,
// written under the passport like a chat line. One window at a time; its jobs go with it.
#pragma once

#include <QObject>
#include <QPointer>

#include "ui/windows/chat_window.h"

namespace kavra {

class MainWindow;

class GuestBook : public QObject, public ChatWindowOwner {
    Q_OBJECT

public:
    explicit GuestBook(MainWindow& window);

    // Opens the window over the main window, or brings the open one forward.
    void Open();
    ChatWindow* Window() const { return window_; }

    // ChatWindowOwner.
    Job<std::optional<ChatLines>> ReadJob() override;
    Job<bool> PostJob(const QString& text) override;
    bool PassportValid() const override;
    QDialog* OpenPassport(QWidget* parent) override;

private:
    MainWindow& main_;
    QPointer<ChatWindow> window_;
    // The marks of new comments last only as long as the run.
    ChatOptions options_;
};

}  // namespace kavra
