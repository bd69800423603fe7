/*
 * Holds what both LAN sides share. The constructor hooks the table's chat line to the side's
 * SendChat and the name window's rejection to NameWindowRejected. Waiting ends in one of three
 * ways: Seated, CancelWaiting or Interrupted. Start makes the session the game's records sink,
 * opens the table and sets tableOpen_, which decides whether a rejected name window or an
 * interruption also drops the session. Leave is the common teardown of wait window, connection and
 * chat, used by Abandon, NameWindowRejected and RecordSessionEnd; each new strip line redraws the
 * board.
 */
#include "app/sessions/lan_session.h"

#include <QDialog>

#include "app/game_table.h"
#include "app/window_look.h"
#include "records/history.h"
#include "records/records_context.h"
#include "records/records_ui.h"
#include "ui/table/table_session.h"
#include "ui/windows/connection_wait_window.h"

namespace kavra {

namespace {

QColor ColourOf(const lan::StripColour& colour) { return QColor(colour.red, colour.green, colour.blue); }

}  // namespace

void MeasureStripOn(lan::MessageStrip& strip, TableView& view) {
    // The lambda holds the view by reference; the strip relies on that view for as long as it
    // measures.
    strip.measure = [&view](std::string_view utf8) {
        return view.MemoTextWidth(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    };
}

void ShowMessageStrip(TableView& view, const lan::MessageStrip& strip) {
    // The board's four lines are filled from the strip's first four, each carrying its shown text,
    // its sender's colour and the whole line.
    std::array<TableView::MemoLine, 4> lines{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const lan::MessageStrip::Line& line = strip.lines()[i];
        lines[i] = {QString::fromStdString(line.text), ColourOf(line.colour), QString::fromStdString(line.whole)};
    }
    view.SetMemoLines(lines);
}

LanSession::LanSession(SessionServices& services, GameTable& table, QDialog* nameWindow)
    : GameSession(GameKind::Network), services_(services), table_(table), nameWindow_(nameWindow) {
    // Measuring is set up before any line can arrive, so the first Add already measures in the
    // board's font.
    MeasureStripOn(strip_, View());
    connect(&View(), &TableView::ChatLineEntered, this, [this](const QString& text) { SendChat(text.toStdString()); });
    // Without a name window there is no rejection to follow.
    if (nameWindow) connect(nameWindow, &QDialog::rejected, this, &LanSession::NameWindowRejected);
}

LanSession::~LanSession() {
    CloseWaitWindow();
    Game& game = TableGame();
    // The records pointer is cleared only if it still points here, so a sink set by a later
    // session is left alone.
    if (game.records == this) game.records = nullptr;
}

QString LanSession::Word(const char* english) const { return WordText(services_.records.words, english); }
TableView& LanSession::View() { return table_.Session().view(); }
Game& LanSession::TableGame() { return table_.Session().game(); }
void LanSession::SetChatEnabled(bool on) { View().SetChatEnabled(on); }

void LanSession::Start(const LayoutValues& layout) {
    // Set before the table starts, so a session end the game reports reaches RecordSessionEnd.
    TableGame().records = this;
    table_.Table().StartSession(layout);
    tableOpen_ = true;
    // The strip is cleared so the table starts with an empty board.
    strip_.Clear();
    View().SetMemoLines({});
    View().SetChatEnabled(true);
    TableOpenedForPlayer();
}

void LanSession::Abandon() {
    table_.Table().AbandonSession();
    Leave();
}

void LanSession::PlayerRenamed() { table_.Table().PlayerRenamed(); }

std::pair<long long, long long> LanSession::Progress() const { return table_.Table().SessionProgress(); }

void LanSession::OpenWaitWindow(const QString& firstLine) {
    CloseWaitWindow();
    // nameWindow_ is a QPointer, so a destroyed name window yields no parent rather than a
    // dangling one.
    QWidget* parent = nameWindow_ ? static_cast<QWidget*>(nameWindow_.data()) : nullptr;
    wait_ = new ConnectionWaitWindow(services_.records.words, AuxLookFor(services_.records), parent);
    // With WA_DeleteOnClose the window frees itself on close, and the QPointer wait_ turns null
    // with it.
    wait_->setAttribute(Qt::WA_DeleteOnClose);
    wait_->SetFirstLine(firstLine);
    connect(wait_, &ConnectionWaitWindow::okClicked, this, [this] { WaitWindowOk(); });
    connect(wait_, &ConnectionWaitWindow::cancelClicked, this, &LanSession::CancelWaiting);
    wait_->open();
}

void LanSession::CloseWaitWindow() {
    if (!wait_) return;
    ConnectionWaitWindow* window = wait_;
    wait_ = nullptr;
    // wait_ is emptied and the window's signals to this session are cut before closing, so nothing
    // it emits while closing reaches the session.
    window->disconnect(this);
    window->close();
}

void LanSession::Seated() {
    CloseWaitWindow();
    if (nameWindow_) nameWindow_->accept();
}

void LanSession::CancelWaiting() {
    CloseWaitWindow();
    CloseConnection();
    services_.owner.Drop(*this);
}

void LanSession::NameWindowRejected() {
    // Once the table has opened, the name window's rejection no longer ends the connection.
    if (tableOpen_) return;
    Leave();
    services_.owner.Drop(*this);
}

void LanSession::ShowStripLine(int sender, const QString& text) {
    strip_.Add(sender, text.toStdString());
    ShowMessageStrip(View(), strip_);
    // The effect plays only for lines from other players, not for the player's own chat.
    if (sender != OwnPlayer()) table_.PlayEffect(QStringLiteral("WToMenK"));
}

void LanSession::Interrupted() {
    // A second report of the same break is ignored, so the error box and the return to the menu
    // happen once.
    if (interrupted_) return;
    interrupted_ = true;
    SetChatEnabled(false);
    table_.PlayEffect(QStringLiteral("WWrongs"));
    services_.records.ui.ShowError((Word("One of player") + " " + Word("has interrupted game!") + "\n" +
                                    Word("Press OK for exit to the main menu..."))
                                       .toStdString());
    Abandon();
    services_.owner.SessionFinished();
    // The session is dropped here only when the table never opened.
    if (!tableOpen_) services_.owner.Drop(*this);
}

void LanSession::Leave() {
    CloseWaitWindow();
    CloseConnection();
    SetChatEnabled(false);
}

void LanSession::RecordSessionEnd(const SessionResult& result) {
    SessionRecords& ending = table_.Ending();
    SessionEndInput input = ending.Begin(result, Kind());
    const TableState& t = TableGame().table;
    // Index 0 of SeatName is not used; seats 1..4 are joined in order.
    const std::string names[kSeats] = {t.SeatName[1], t.SeatName[2], t.SeatName[3], t.SeatName[4]};
    input.PlayerName = JoinSeatNames(names, kSeats);
    const bool host = IsHost();
    // The sockets close before the ending is written.
    Leave();
    const SessionEndOutcome& outcome = ending.Write(input, host);
    CompletedGame completed;
    completed.kind = Kind();
    completed.place = outcome.TopTenPlace;
    completed.points = outcome.TopTenPoints;
    // A world result is offered only when the NetworkGame setting is off.
    completed.offerWorldResult = !services_.records.settings.NetworkGame;
    completed.worldScore = input.ScoreAtHandEnd;
    ending.Close(completed);
}

}  // namespace kavra
