#include "app/online_session.h"

#include <QTimer>

#include "app/lan_play.h"
#include "records/club.h"
#include "records/history.h"
#include "records/records_context.h"
#include "records/session_end.h"
#include "records/text_lines.h"
#include "ui/table/table_session.h"
#include "ui/windows/aux_window.h"

namespace kavra {

namespace {

// The history keeps at most this many characters of the joined online seat names.
constexpr int kOnlineHistoryNameLength = 51;

long long NumberOf(const std::string& text) {
    long long value = 0;
    ParseDecimal(text, value, true);
    return value;
}

}  // namespace

OnlineSession::OnlineSession(RecordsContext& records, TableSession& table, Hooks hooks, QObject* parent)
    : QObject(parent), records_(records), table_(table), hooks_(std::move(hooks)) {
    MeasureStripOn(strip_, table_.view());
    connect(&table_.view(), &TableView::ChatLineEntered, this, [this](const QString& text) {
        if (Playing()) play_->Table().SendChat(text.toStdString());
    });
    connect(&table_.loop(), &DriverLoop::NextHandRequested, this, [this] {
        if (!Playing()) return;
        play_->Table().RequestNextHand();
        // One request per hand: the button waits for the next deal.
        Driver& driver = table_.driver();
        driver.ShowEndOfHandButtons(false, driver.buttons.button8.enabled);
    });
}

OnlineSession::~OnlineSession() {
    // Closing the program while seated must not leave a seat held that nobody will play.
    if (lobby_) lobby_->LeaveSeatForGood();
    if (table_.game().runner == this) table_.game().runner = &table_.loop();
}

QString OnlineSession::Word(const char* english) const { return WordText(records_.words, english); }

bool OnlineSession::Playing() const { return play_ && play_->Table().gameOn(); }

void OnlineSession::Run(std::function<void()> step) {
    if (startReading_) {
        held_.push_back(std::move(step));
        return;
    }
    if (!play_ || dealt_) {
        table_.loop().Post(std::move(step));
        return;
    }
    // The first deal may be among these steps: it shows the figures and names read now.
    startReading_ = true;
    held_.push_back(std::move(step));
    Job<GameStart> read = [rating = play_->OwnRatingJob(),
                           nicks = play_->TableNicksJob(play_->Table().table())](std::stop_token stop) {
        return GameStart{rating(stop), nicks(stop)};
    };
    RunInBackground<GameStart>(this, std::move(read), [this](GameStart start) {
        start_ = std::move(start);
        startReading_ = false;
        for (auto& held : held_) table_.loop().Post(std::move(held));
        held_.clear();
    });
}

bool OnlineSession::OpenLobby() {
    if (lobby_) return true;
    if (Playing()) return false;
    if (play_) {
        ShowLobby();
        return true;
    }
    if (!hooks_.publicAddress) {
        CreatePlay(std::string());
        ShowLobby();
        return true;
    }
    // A second call while the address is being read changes nothing.
    if (address_.Busy()) return true;
    address_.Run<std::string>(this, hooks_.publicAddress(), [this](std::string ip) {
        if (lobby_ || Playing()) return;
        if (!play_) CreatePlay(ip);
        ShowLobby();
    });
    return true;
}

void OnlineSession::ShowLobby() {
    OnlinePlay::Hooks hooks;
    hooks.playEffect = hooks_.playEffect;
    hooks.showMessage = hooks_.showNotice;
    lobby_ = play_->OpenLobby(records_.words, AuxLookOf(records_.settings),
                              hooks_.lobbyParent ? hooks_.lobbyParent() : nullptr, std::move(hooks), topCriterion_);
    // Closed without a game: the table connection goes with it.
    connect(lobby_, &QObject::destroyed, this, [this] {
        if (play_ && !play_->Table().gameOn() && play_->Table().state() == online::ConnectionState::kNoTable)
            DropPlay();
    });
}

void OnlineSession::CreatePlay(const std::string& ip) {
    OnlinePlay::Setup setup = hooks_.setup ? hooks_.setup() : OnlinePlay::Setup{};
    setup.ip = ip;
    play_ = std::make_unique<OnlinePlay>(table_.game(), std::move(setup));
    dealt_ = false;
    online::OnlineTable& t = play_->Table();
    table_.game().runner = this;
    connect(&t, &online::OnlineTable::firstDeal, this, &OnlineSession::FirstDeal);
    connect(&t, &online::OnlineTable::dealApplied, this, [this] {
        // The previous hand's chat stays; only a new game clears the board (FirstDeal).
        table_.view().SetChatEnabled(true);
    });
    connect(&t, &online::OnlineTable::clockChanged, this,
            [this](int seat, int value) { table_.view().DrawTurnTimer(seat, value); });
    connect(&t, &online::OnlineTable::clockCleared, this, [this] {
        for (int seat = 1; seat <= kSeats; ++seat) table_.view().DrawTurnTimer(seat, -1);
    });
    connect(&t, &online::OnlineTable::sound, this, [this](const QString& name) {
        if (hooks_.playEffect) hooks_.playEffect(name);
    });
    connect(&t, &online::OnlineTable::stripLine, this, &OnlineSession::ShowStripLine);
    connect(&t, &online::OnlineTable::gameEnded, this, &OnlineSession::ShowEndButton);
    connect(&t, &online::OnlineTable::tableLeft, this, &OnlineSession::ShowEndButton);
    connect(&t, &online::OnlineTable::playerLeft, this, [this](int, const QString& name) {
        Notice(Word("Player") + " " + name + " " + Word("interrupted the game!"), Word("You won!"));
    });
    connect(&t, &online::OnlineTable::playerTimedOut, this, [this](int, const QString& name) {
        Notice(Word("Player") + " " + name + " " + Word("time is up!"), Word("You won!"));
    });
    connect(&t, &online::OnlineTable::ownTimeOut, this,
            [this] { Notice(Word("You lose!"), Word("Your time is up!")); });
    connect(&t, &online::OnlineTable::connectionLost, this,
            [this] { Notice(Word("Lost connection with the server!"), QString()); });
}

void OnlineSession::DropPlay() {
    if (!play_) return;
    // This may run inside a signal of the table connection: it goes once that has returned.
    if (table_.game().runner == this) table_.game().runner = &table_.loop();
    play_->Table().disconnect(this);
    play_.release()->deleteLater();
}

void OnlineSession::FirstDeal() {
    dealt_ = true;
    online::OnlineTable& t = play_->Table();
    const OnlinePlay::Setup& account = play_->Account();
    // The player's slot becomes the online one, carrying the online deals, score and rating.
    CurrentPlayer player;
    player.Name = account.nick;
    player.Slot = kOnlineServerSlot;
    // Without the service's figures the game starts from none.
    const web::OnlineRating rating = start_.rating.value_or(web::OnlineRating{});
    player.DealsAtStart = std::to_string(rating.Kon);
    player.PointsAtStart = std::to_string(rating.Score);
    player.RatingAtStart = rating.Rating;
    records_.club.player = player;
    // The seats carry the nicks the service lists for the table; the own seat its own nick.
    nicks_ = start_.nicks;
    nicks_[static_cast<std::size_t>(t.onlineSeat() - 1)] = account.nick;
    for (int seat = 1; seat <= kSeats; ++seat) {
        std::string& nick = nicks_[static_cast<std::size_t>(seat - 1)];
        if (nick.empty()) nick = (Word("Player") + QStringLiteral(" %1").arg(seat)).toStdString();
        table_.game().table.SeatName[t.LocalSeat(seat)] = nick;
    }
    strip_.Clear();
    table_.view().SetMemoLines({});
    if (hooks_.openTable) hooks_.openTable();
    table_.view().SetChatEnabled(true);
}

void OnlineSession::ShowStripLine(int sender, const QString& text) {
    strip_.Add(sender, text.toStdString());
    ShowMessageStrip(table_.view(), strip_);
}

void OnlineSession::ShowEndButton() {
    table_.view().SetChatEnabled(false);
    table_.driver().ShowEndOfHandButtons(false, true);
}

void OnlineSession::Notice(const QString& first, const QString& second) {
    if (!hooks_.showNotice) return;
    hooks_.showNotice(second.isEmpty() ? first : first + "\n" + second);
}

void OnlineSession::FillSessionEnd(SessionEndInput input, std::function<void(const SessionEndInput&)> filled) {
    input.Ac = kGameOnlineServer;
    if (!play_) {
        Leave();
        filled(input);
        return;
    }
    online::OnlineTable& t = play_->Table();
    t.SendResult();
    // The history names the online seats, from the highest down to seat 1.
    std::string names[kSeats];
    for (int seat = 1; seat <= kSeats; ++seat) names[seat - 1] = table_.game().table.SeatName[t.LocalSeat(seat)];
    input.PlayerName =
        QString::fromStdString(JoinSeatNames(names, kSeats)).left(kOnlineHistoryNameLength).toStdString();
    const CurrentPlayer& player = records_.club.player;
    input.OnlineRating = player.RatingAtStart;
    input.OnlineScoreChange = input.Chips;
    Job<std::optional<web::OnlineRating>> read = play_->OwnRatingJob();
    Leave();
    RunInBackground<std::optional<web::OnlineRating>>(
        this, std::move(read),
        [this, input, filled](std::optional<web::OnlineRating> rating) mutable {
            const CurrentPlayer& player = records_.club.player;
            if (rating) {
                input.OnlineRating = rating->Rating;
                // Until the server has recorded the game (its deals count then), the table's chips are
                // the change.
                if (rating->Kon > NumberOf(player.DealsAtStart)) {
                    input.OnlineScoreChange = static_cast<int>(rating->Score - NumberOf(player.PointsAtStart));
                }
            }
            filled(input);
        },
        Waiting::Player);
}

void OnlineSession::Leave() {
    if (lobby_) {
        TFTour4* lobby = lobby_;
        lobby_ = nullptr;
        lobby->disconnect(this);
        lobby->deleteLater();
    }
    if (play_) play_->Table().Leave();
    for (int seat = 1; seat <= kSeats; ++seat) table_.view().DrawTurnTimer(seat, -1);
    table_.view().SetChatEnabled(false);
    DropPlay();
}

}  // namespace kavra
