// The chat window: the ten latest lines of the players' chat, one input line for a player with a
// valid passport, and a refresh every 15 seconds. The guest book is the same window over its own
// board of the services: comments on the game, kept with the chat's limits and filter. Reading and posting run on a
// worker thread; the window keeps painting and answering while they do.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "ui/jobs/job.h"
#include "ui/windows/aux_window.h"

namespace kavra {

inline constexpr int kChatRows = 10;
inline constexpr int kChatLineLength = 80;
inline constexpr int kChatRefreshMs = 15000;
inline constexpr int kChatWindowWidth = 710;
inline constexpr int kChatWindowHeight = 725;

// One line of the chat as the service keeps it.
struct ChatMessage {
    int number = 0;
    QString nick, city, country;  // country: the passport code "D-NNN"
    char sex = 'M';
    QString date;  // "time_date_product"
    QString text;
};
using ChatLines = std::vector<ChatMessage>;  // newest first, at most ten

// The two options of the window and the last message seen, as "ZuZChatZuZ.ini" keeps them.
struct ChatOptions {
    int lastSeen = 1;
    bool lastAtBottom = false;
    bool openOnNew = false;
    bool operator==(const ChatOptions&) const = default;
};

// What the window asks of its owner. The job makers run on the UI thread and return work for a
// worker thread that carries its own copies of addresses and passport.
class ChatWindowOwner {
public:
    virtual ~ChatWindowOwner() = default;

    virtual Job<std::optional<ChatLines>> ReadJob() = 0;
    // Posts one line (already filtered) as the next message; false: "Unable to send a message!".
    virtual Job<bool> PostJob(const QString& text) = 0;
    // Whether the passport's nick and city are valid for posting.
    virtual bool PassportValid() const = 0;
    // Opens the passport window over `parent`; null when none opens. The input line follows the
    // passport once the window has closed.
    virtual QDialog* OpenPassport(QWidget* parent) = 0;
};

// Which board of the services the window shows.
enum class ChatBoard { Chat, GuestBook };

// The row of a record: row k (1..10) shows record k, or record 11 - k with the last message at the
// bottom. Returns the 0-based record index.
int ChatRecordForRow(int row, bool lastAtBottom);

// A chat text as shown: the "_" that stands for every character outside the allowed set reads as
// a space.
QString ChatShownText(const QString& text);

class ChatWindow : public AuxWindow {
    Q_OBJECT

public:
    ChatWindow(const Words& words, ChatWindowOwner& owner, const ChatOptions& options, const AuxLook& look,
               QWidget* parent = nullptr, ChatBoard board = ChatBoard::Chat);

    // Reads the list again and redraws it (the refresh picture's click, after posting).
    void Reload();
    // Posts the input line (the send button and Enter).
    void Send();
    // The refresh timer's work: shows the refresh picture and enables the bottom option again.
    void RefreshTick();

    const ChatOptions& Options() const { return options_; }
    bool Connected() const { return connected_; }
    const ChatLines& Lines() const { return lines_; }
    // Numbers shown with the "new" mark at the last drawing.
    const std::vector<int>& MarkedNew() const { return markedNew_; }
    // The message numbers of rows 1..10 as drawn (0: an empty row).
    std::vector<int> RowNumbers() const;
    QLineEdit* Input() const { return input_; }
    CardsButton* SendButton() const { return send_; }
    CardsButton* PassportButton() const { return passport_; }
    CardsButton* CloseButton() const { return close_; }
    CardsButton* RefreshButton() const { return refresh_; }
    QCheckBox* BottomBox() const { return bottom_; }
    QCheckBox* OpenOnNewBox() const { return openOnNew_; }
    QWidget* MessageArea() const;
    QTimer& RefreshTimer() { return refreshTimer_; }

signals:
    // The options changed (saved at once by the owner).
    void OptionsChanged(const ChatOptions& options);
    void NoticeWanted(const QString& text);
    void EffectWanted(const QString& name);
    // The list has been read and drawn (or "No Connect" shown).
    void ListShown();
    // A post has finished; false when it failed.
    void Posted(bool ok);

private:
    class Area;
    void ShowLines(std::optional<ChatLines> lines);
    void UpdateInput();

    const Words& words_;
    ChatWindowOwner& owner_;
    ChatBoard board_;
    ChatOptions options_;
    ChatLines lines_;
    bool connected_ = true;
    bool reading_ = false;
    bool posting_ = false;
    std::vector<int> markedNew_;
    // The last seen number as it was before the current drawing: the marks of one list stay on
    // while it is redrawn (the bottom option), and go at the next read.
    int seenBeforeDrawing_ = 1;
    Area* area_ = nullptr;
    QLineEdit* input_ = nullptr;
    CardsButton* send_ = nullptr;
    CardsButton* passport_ = nullptr;
    CardsButton* close_ = nullptr;
    CardsButton* refresh_ = nullptr;
    QCheckBox* bottom_ = nullptr;
    QCheckBox* openOnNew_ = nullptr;
    QTimer refreshTimer_;
};

}  // namespace kavra
