/*
 * Shows one board of the chat service (the chat or the guest book) in an AuxWindow panel: a
 * message area of ten two-band rows, an input line with a send button, two option boxes and
 * refresh, passport and close buttons. Reload hands the owner's read job to RunInBackground, and
 * ShowLines stores the result, works out the "new" marks and advances the last seen number, which
 * goes out through OptionsChanged. Send posts through the owner's post job and then calls Reload.
 * Each tick of the refresh timer shows the refresh button again and re-enables the bottom option;
 * the tick does not read the list itself.
 */
#include "ui/windows/chat_window.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

#include "ui/jobs/background_job.h"
#include "ui/render/flags_faces.h"
#include "ui/render/pictures.h"
#include "ui/render/placed_text.h"

namespace kavra {

namespace {

// The window is 710 x 725 with the shortest heading; taller headings add their growth.
constexpr int kPanelHeight = kChatWindowHeight - kDesign1HeadingHeight;
// Area geometry inside the panel: ten rows of 50 make a 500-pixel area, so the input line sits at
// 512 and the option boxes at 552.
constexpr int kAreaLeft = 5;
constexpr int kAreaWidth = 700;
constexpr int kRowHeight = 50;
constexpr int kBandHeight = 25;
constexpr int kAreaHeight = kChatRows * kRowHeight;
constexpr int kInputTop = kAreaHeight + 12;
constexpr int kOptionsTop = kInputTop + 40;
constexpr int kButtonsTop = kPanelHeight - 52;

const QColor kNumberColour(200, 0, 0);
const QColor kHeaderColour(128, 0, 0);  // maroon
const QColor kTextColour(0, 0, 128);    // navy

// The window title and the heading text both come from this, so the two boards differ only in the
// word key that is looked up.
QString BoardTitle(const Words& words, ChatBoard board) {
    return WordText(words, board == ChatBoard::GuestBook ? "Kavra Guest Book" : "ZuZ Games Chat");
}

}  // namespace

// With the last message at the bottom the order is reversed: row 10 shows record 0 (the newest,
// since lists come newest first) and row 1 shows record 9. Otherwise row 1 shows record 0.
int ChatRecordForRow(int row, bool lastAtBottom) { return lastAtBottom ? kChatRows - row : row - 1; }

// Only underscores are replaced; any other character passes through unchanged.
QString ChatShownText(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('_'), QLatin1Char(' '));
    return shown;
}

// The message area: ten rows of a header band and a text band, drawn from the window's list.
class ChatWindow::Area : public QWidget {
public:
    explicit Area(ChatWindow& window) : QWidget(window.Panel()), window_(window) {
        // Every pixel of each row is filled by its two gradient bands, so Qt does not need to
        // clear the area first.
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        const QImage newMark = Picture(QStringLiteral("GNew"));
        const QFont header = window_.SmallFont(12, true);
        const QFont text = window_.SmallFont(13, false);
        // Rows are numbered by the same function the tests read, so the drawing and RowNumbers
        // stay in step.
        const std::vector<int> numbers = window_.RowNumbers();
        for (int row = 1; row <= kChatRows; ++row) {
            const int top = (row - 1) * kRowHeight;
            QLinearGradient headerBand(0, top, 0, top + kBandHeight);
            headerBand.setColorAt(0, QColor(255, 250, 232));
            headerBand.setColorAt(1, QColor(244, 230, 200));
            p.fillRect(QRect(0, top, width(), kBandHeight), headerBand);
            QLinearGradient textBand(0, top + kBandHeight, 0, top + kRowHeight);
            textBand.setColorAt(0, QColor(250, 252, 255));
            textBand.setColorAt(1, QColor(226, 236, 250));
            p.fillRect(QRect(0, top + kBandHeight, width(), kBandHeight), textBand);
            p.setPen(QColor(205, 190, 160));
            p.drawLine(0, top + kRowHeight - 1, width(), top + kRowHeight - 1);

            const int record = ChatRecordForRow(row, window_.options_.lastAtBottom);
            // A zero means the row's record lies outside lines_. Skipping it keeps the lines_
            // index in range: with three lines and the last at the bottom, rows 1 to 7 stay as
            // empty bands.
            if (numbers[static_cast<std::size_t>(row - 1)] == 0) continue;
            const ChatMessage& m = window_.lines_[static_cast<std::size_t>(record)];
            p.setFont(header);
            const int ascent = p.fontMetrics().ascent();
            p.setPen(kNumberColour);
            p.drawText(5, top + 4 + ascent, QString::number(m.number) + QLatin1Char('.'));
            DrawFace(m.sex, p, QPoint(60, top + 6));
            DrawFlag(m.country.toStdString(), p, QPoint(80, top + 4));
            p.setPen(kHeaderColour);
            QString place = m.city;
            const QString where = ChatShownText(m.date);
            // Header band: nick, city and the date text with its underscores turned into spaces,
            // clipped to a 540-pixel box starting right of the number, face and flag.
            p.drawText(QRect(105, top + 4, 540, kBandHeight - 4), Qt::AlignLeft | Qt::AlignTop,
                       m.nick + QStringLiteral(", ") + ChatShownText(place) + QStringLiteral("   ") + where);
            p.setFont(text);
            p.setPen(kTextColour);
            // The message is elided with "…" at 640 pixels so it never runs under the "new" marks
            // at x 650.
            p.drawText(QRect(5, top + 29, 640, kBandHeight - 4), Qt::AlignLeft | Qt::AlignTop,
                       p.fontMetrics().elidedText(ChatShownText(m.text), Qt::ElideRight, 640));
            // The comparison is with the last seen number from before this list was read, not the
            // current one. Messages that arrived with this read keep their marks through redraws
            // such as a flip of the bottom option.
            if (m.number > window_.seenBeforeDrawing_) {
                p.drawImage(650, top + 5, newMark);
                p.drawImage(650, top + 30, newMark);
            }
        }
        // Stale lines stay drawn below when a read fails. The notice is laid over the first header
        // band only.
        if (!window_.connected_) {
            p.setFont(window_.LargeFont(18, true));
            p.setPen(kNumberColour);
            DrawPlacedText(p, QRect(0, 2, width(), kBandHeight), Qt::AlignHCenter | Qt::AlignTop,
                           WordText(window_.words_, "No Connect"));
        }
    }

private:
    ChatWindow& window_;
};

ChatWindow::ChatWindow(const Words& words, ChatWindowOwner& owner, const ChatOptions& options, const AuxLook& look,
                       QWidget* parent, ChatBoard board)
    : AuxWindow(look,
                {board == ChatBoard::GuestBook ? QStringLiteral("GuestBook") : QStringLiteral("Chat"),
                 BoardTitle(words, board)},
                kChatWindowWidth, kPanelHeight, parent),
      words_(words),
      owner_(owner),
      board_(board),
      options_(options),
      seenBeforeDrawing_(options.lastSeen) {
    // The constructor must build the area first, because UpdateInput and Reload at the end use the
    // input line, the send button and the area.
    setWindowTitle(BoardTitle(words, board));
    area_ = new Area(*this);
    area_->setGeometry(kAreaLeft, 0, kAreaWidth, kAreaHeight);

    input_ = new QLineEdit(Panel());
    input_->setGeometry(kAreaLeft, kInputTop, 555, 28);
    // The input's length limit matches the length the service keeps per line.
    input_->setMaxLength(kChatLineLength);
    input_->setFont(SmallFont(13));
    // Enter in the input and the send button take the same path, so Send's guards cover both.
    connect(input_, &QLineEdit::returnPressed, this, &ChatWindow::Send);
    send_ = MakeButton(WordText(words, "Send"), QRect(570, kInputTop - 1, 135, 30));
    connect(send_, &QPushButton::clicked, this, &ChatWindow::Send);

    const auto makeBox = [this](const QString& text, int top, bool checked) {
        auto* box = new QCheckBox(text, Panel());
        box->setGeometry(kAreaLeft, top, 520, 24);
        box->setFont(SmallFont(13, true));
        QPalette palette = box->palette();
        // Ink keeps the maroon captions readable on design 4's dark ground.
        palette.setColor(QPalette::WindowText, Ink(kHeaderColour));
        box->setPalette(palette);
        box->setChecked(checked);
        return box;
    };
    bottom_ = makeBox(WordText(words, "Last message at the bottom"), kOptionsTop, options_.lastAtBottom);
    openOnNew_ = makeBox(WordText(words, "Open this window when a new message"), kOptionsTop + 28, options_.openOnNew);
    connect(bottom_, &QCheckBox::toggled, this, [this](bool on) {
        options_.lastAtBottom = on;
        emit OptionsChanged(options_);
        // Turned back on by the next refresh tick, so the list cannot be flipped faster than it is read.
        bottom_->setEnabled(false);
        area_->update();
    });
    // The guest book has no notice on the menu to open it by.
    openOnNew_->setVisible(board_ == ChatBoard::Chat);
    connect(openOnNew_, &QCheckBox::toggled, this, [this](bool on) {
        options_.openOnNew = on;
        emit OptionsChanged(options_);
    });

    refresh_ = MakeButton(WordText(words, "Refresh"), QRect(570, kOptionsTop, 135, 30));
    // The button hides itself after a click and only the next timer tick shows it again. This
    // allows at most one manual refresh per tick.
    connect(refresh_, &QPushButton::clicked, this, [this] {
        emit EffectWanted(QStringLiteral("WOpenFo"));
        refresh_->hide();
        Reload();
    });
    passport_ = MakeButton(WordText(words, "Passport"), QRect(390, kButtonsTop, 150, 34));
    connect(passport_, &QPushButton::clicked, this, [this] {
        if (QDialog* passport = owner_.OpenPassport(this)) {
            // The input is re-checked only once the passport window has closed, so a nick or city
            // entered there enables sending at that point.
            connect(passport, &QDialog::finished, this, &ChatWindow::UpdateInput);
        }
    });
    close_ = MakeButton(WordText(words, "Close"), QRect(555, kButtonsTop, 150, 34));
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    refreshTimer_.setInterval(kChatRefreshMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &ChatWindow::RefreshTick);
    refreshTimer_.start();
    // Runs before the first read, so an invalid passport shows its placeholder at once.
    UpdateInput();
    Reload();
}

QWidget* ChatWindow::MessageArea() const { return area_; }

void ChatWindow::UpdateInput() {
    const bool valid = owner_.PassportValid();
    // Both controls are off while a post is running, which stops a second post from being sent
    // before the first has answered.
    input_->setEnabled(valid && !posting_);
    send_->setEnabled(valid && !posting_);
    const char* unfilled = board_ == ChatBoard::GuestBook
                               ? "Fill in your passport (nick and city) to write in the guest book."
                               : "Fill in your passport (nick and city) to write in the chat.";
    // The placeholder appears only while posting is impossible. It is cleared once the passport is
    // valid.
    input_->setPlaceholderText(valid ? QString() : WordText(words_, unfilled));
}

std::vector<int> ChatWindow::RowNumbers() const {
    // Starts at all zeros, so any row without a record reads as empty; for example, three lines
    // with the newest on top fill rows 1 to 3 and leave 4 to 10 at 0.
    std::vector<int> numbers(kChatRows, 0);
    for (int row = 1; row <= kChatRows; ++row) {
        const int record = ChatRecordForRow(row, options_.lastAtBottom);
        if (record >= 0 && record < static_cast<int>(lines_.size()))
            numbers[static_cast<std::size_t>(row - 1)] = lines_[static_cast<std::size_t>(record)].number;
    }
    return numbers;
}

void ChatWindow::Reload() {
    // A call made while a read is running is dropped, not queued. This includes the Reload after a
    // post.
    if (reading_) return;
    reading_ = true;
    RunInBackground<std::optional<ChatLines>>(
        this, owner_.ReadJob(),
        [this](std::optional<ChatLines> lines) {
            reading_ = false;
            ShowLines(std::move(lines));
        },
        Waiting::Player);
}

void ChatWindow::ShowLines(std::optional<ChatLines> lines) {
    // A failed read (no value) keeps the previous lines_ and only marks the window as
    // disconnected.
    connected_ = lines.has_value();
    if (lines) {
        lines_ = std::move(*lines);
        // A longer list from the service is cut to the ten rows the area can show.
        if (lines_.size() > static_cast<std::size_t>(kChatRows)) lines_.resize(kChatRows);
    }
    // Taken before lastSeen moves. Example: lastSeen 40 and messages 45 down to 36 mark 41 to 45;
    // lastSeen becomes 45, so the next read marks only numbers above 45.
    seenBeforeDrawing_ = options_.lastSeen;
    markedNew_.clear();
    int latest = 0;
    for (const ChatMessage& m : lines_) {
        if (m.number > seenBeforeDrawing_) markedNew_.push_back(m.number);
        latest = std::max(latest, m.number);
    }
    area_->update();
    // What has been drawn counts as seen.
    if (connected_ && latest > options_.lastSeen) {
        options_.lastSeen = latest;
        emit OptionsChanged(options_);
    }
    emit ListShown();
}

void ChatWindow::Send() {
    const QString text = input_->text().trimmed();
    // An input disabled by an invalid passport blocks the post even if Send is called directly.
    if (text.isEmpty() || posting_ || !input_->isEnabled()) return;
    posting_ = true;
    UpdateInput();
    RunInBackground<bool>(
        this, owner_.PostJob(text),
        [this](bool ok) {
            posting_ = false;
            UpdateInput();
            if (ok) {
                // The text is cleared only on success, so a failed line stays in the input to be
                // sent again.
                input_->clear();
            } else {
                emit NoticeWanted(WordText(words_, "Unable to send a message!"));
            }
            emit Posted(ok);
            // Runs after both success and failure, so the list shows whether the line arrived.
            Reload();
        },
        Waiting::Player);
}

void ChatWindow::RefreshTick() {
    // This is the only place that re-enables the bottom option after a toggle and shows the
    // refresh button again.
    refresh_->show();
    bottom_->setEnabled(true);
}

}  // namespace kavra
