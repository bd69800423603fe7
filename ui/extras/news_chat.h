// News and chat notices of the main menu: the two small state files, the menu picture with its
// sirens, the polling on the calendar's ten-second tick, and the two click actions. Every request
// runs on a worker thread, so a slow or dead service never holds up the window.
#pragma once

#include <QLabel>
#include <QMovie>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "ui/jobs/job.h"
#include "ui/layout/menu_layout.h"
#include "ui/windows/chat_window.h"

namespace kavra {

// Both files live in the parent folder of the application folder.
inline constexpr const char* kNewsFileName = "ZuZNewsZuZ.ini";
inline constexpr const char* kChatFileName = "ZuZChatZuZ.ini";

// The number of the last news item read; 0 when the file is missing or unreadable.
int ReadLastNewsRead(const QString& parentFolder);
bool SaveLastNewsRead(const QString& parentFolder, int number);
// The chat file's three lines; a missing file is created with "1", "0", "0" (so message 1 never
// shows as new). Unreadable lines keep their defaults.
ChatOptions LoadChatOptions(const QString& parentFolder);
bool SaveChatOptions(const QString& parentFolder, const ChatOptions& options);

// A chat line as it is sent: at most 80 characters, every character outside the allowed set of
// the passport fields (or without a Windows-1251 form) replaced by "_".
QString ChatLineToSend(const QString& text);
// The date text of a message: time "_" date "_" the product name, through the same filter.
QString ChatDateText(const QDateTime& now, const QString& productName);

// The menu picture (220 x 125) or, in small windows, two free sirens; each siren animates only
// while its flag is set. Clicks on a siren report which.
class NewsChatIcon : public QObject {
    Q_OBJECT

public:
    static constexpr int kWidth = 220;
    static constexpr int kHeight = 125;
    static constexpr int kSirenWidth = 30;
    static constexpr int kSirenHeight = 33;
    // Below this scale of the window there is no room for the picture.
    static constexpr double kPictureScale = 1.6;

    explicit NewsChatIcon(QWidget* menu);
    ~NewsChatIcon() override;

    // Places the picture for the menu's layout; the menu shows through its transparent parts.
    void Place(const LayoutValues& layout, const MenuGeometry& geometry);
    // DrawNewsChatIcon: the sirens' state and hints.
    void Draw(bool news, bool chat, const QString& newsHint, const QString& chatHint);
    void Hide();

    bool PictureShown() const;
    QWidget* Picture() const { return picture_; }
    QLabel* NewsSiren() const { return sirens_[0]; }
    QLabel* ChatSiren() const { return sirens_[1]; }
    // True while a siren plays its animation.
    bool Animating(int which) const;

signals:
    void NewsClicked();
    void ChatClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* menu_;
    QLabel* picture_;
    std::array<QLabel*, 2> sirens_{};
    std::array<std::unique_ptr<QMovie>, 2> movies_;
    bool large_ = false;
};

// What the notices ask of their owner. The job makers run on the UI thread; their jobs run on a
// worker thread with copies of what they use.
class NewsChatOwner {
public:
    virtual ~NewsChatOwner() = default;

    // The latest news number on the server; 0 on any failure.
    virtual Job<int> NewsJob() = 0;
    // The chat's ten latest lines; nothing when the service cannot be reached.
    virtual Job<std::optional<ChatLines>> ChatJob() = 0;
    // False while the service directory says the chat is paused.
    virtual bool ChatOpen() const = 0;
    virtual QString NewsUrl() const = 0;
    // The chat window with `options`, not yet shown; null leaves the chat closed.
    virtual ChatWindow* MakeChatWindow(const ChatOptions& options) = 0;
};

class NewsChat : public QObject {
    Q_OBJECT

public:
    // The tick of the calendar: news every 3rd, chat every 90th (15 minutes).
    static constexpr int kTickMs = 10000;
    static constexpr int kNewsEveryTicks = 3;
    static constexpr int kChatEveryTicks = 90;

    NewsChat(QWidget* menu, QString parentFolder, const Words& words, NewsChatOwner& owner);
    ~NewsChat() override;

    // The main menu has been built: the picture is drawn, and at the first build after start-up or
    // after a game both checks run.
    void MenuBuilt(const LayoutValues& layout, const MenuGeometry& geometry);
    // The menu gives way to a game (the picture hides; chat polling goes on).
    void GameStarted();
    // Polling follows the calendar: on while it runs.
    void SetPolling(bool on);
    // One calendar tick.
    void Tick();

    // Start a check; NewsChecked / ChatChecked report the result.
    void CheckNews();
    void CheckChat();
    void OpenNews();
    void OpenChat();

    bool News() const { return news_; }
    bool Chat() const { return chat_; }
    int LatestNews() const { return latestNews_; }
    int LatestChat() const { return latestChat_; }
    const ChatOptions& Options() const { return options_; }
    ChatWindow* Window() const { return window_; }
    NewsChatIcon& Icon() { return *icon_; }
    QTimer& PollTimer() { return pollTimer_; }
    int Ticks() const { return ticks_; }
    // A check is on its way.
    bool Checking() const { return newsRunning_ || chatRunning_; }

signals:
    void NewsChecked(bool news);
    void ChatChecked(bool chat);
    // The news page opens in the web browser.
    void BrowserWanted(const QString& url);
    void NoticeWanted(const QString& text);
    void EffectWanted(const QString& name);

private:
    void Redraw();
    QString Word(std::string_view key) const;

    QString folder_;
    const Words& words_;
    NewsChatOwner& owner_;
    std::unique_ptr<NewsChatIcon> icon_;
    QTimer pollTimer_;
    QPointer<ChatWindow> window_;
    ChatOptions options_;
    int latestNews_ = 0;
    int latestChat_ = 0;
    bool news_ = false;
    bool chat_ = false;
    bool menuShown_ = false;
    bool checkAtMenu_ = true;
    bool newsRunning_ = false;
    bool chatRunning_ = false;
    int ticks_ = 0;
};

}  // namespace kavra
