#include "app/online_play.h"

#include "net/web/requests.h"

namespace kavra {

namespace {

TourSeat SeatOf(const std::string& nick, int score, const std::string& ip) { return {nick, score, ip}; }

std::optional<web::OnlineRating> ReadRating(web::WebTransport& net, const std::string& url, const std::string& nick) {
    web::OnlineRating rating;
    if (!web::ReadOnlineRating(net, url, web::kGameNumber, nick, rating)) return std::nullopt;
    return rating;
}

}  // namespace

TourTable TourTableOf(const web::TZuZTable_4& row) {
    TourTable t;
    t.ip = row.IP;
    t.port = row.Port;
    t.seats = {SeatOf(row.Nick1, row.Score1, row.IP1), SeatOf(row.Nick2, row.Score2, row.IP2),
               SeatOf(row.Nick3, row.Score3, row.IP3), SeatOf(row.Nick4, row.Score4, row.IP4)};
    return t;
}

OnlinePlay::OnlinePlay(Game& game, Setup setup, QObject* parent)
    : QObject(parent), setup_(std::move(setup)), table_(std::make_unique<online::OnlineTable>(game)) {
    connect(table_.get(), &online::OnlineTable::connectionFailed, this, [this] { noGame_ = true; });
}

OnlinePlay::~OnlinePlay() = default;

web::TZuZClient OnlinePlay::OwnRecord() {
    web::TZuZClient c;
    c.Nick = setup_.nick;
    c.Country = setup_.country;
    c.City = setup_.city;
    c.Sex = setup_.sex;
    c.IP = setup_.ip;
    if (setup_.net) {
        if (const auto rating = ReadRating(*setup_.net, Url(), setup_.nick)) {
            c.Score = rating->Score;
            c.Kon = rating->Kon;
            c.Rating = rating->Rating;
        }
    }
    return c;
}

std::optional<web::OnlineRating> OnlinePlay::ReadOwnRating() {
    if (!setup_.net) return std::nullopt;
    return ReadRating(*setup_.net, Url(), setup_.nick);
}

std::array<std::string, 4> OnlinePlay::ReadTableNicks(int table) {
    std::array<std::string, 4> nicks;
    web::Rows<web::TZuZTable_4> rows;
    if (!setup_.net || table < 1 || !web::OnlineTables(*setup_.net, Url(), web::kGameNumber, rows) ||
        static_cast<int>(rows.size()) < table) {
        return nicks;
    }
    const TourTable t = TourTableOf(rows[static_cast<std::size_t>(table - 1)]);
    for (std::size_t s = 0; s < nicks.size(); ++s) {
        if (!t.seats[s].IsFree()) nicks[s] = t.seats[s].nick;
    }
    return nicks;
}

TourService OnlinePlay::LobbyService(Hooks hooks) {
    TourService s;
    web::WebTransport* net = setup_.net;
    s.readTables = [this, net]() -> std::optional<std::vector<TourTable>> {
        web::Rows<web::TZuZTable_4> rows;
        if (!net || !web::OnlineTables(*net, Url(), web::kGameNumber, rows)) return std::nullopt;
        std::vector<TourTable> tables;
        for (int t = 0; t < kTourTables && t < static_cast<int>(rows.size()); ++t) {
            tables.push_back(TourTableOf(rows[static_cast<std::size_t>(t)]));
        }
        return tables;
    };
    s.readWelcome = [this, net]() -> std::optional<TourWelcome> {
        web::ServerState state;
        if (!net || !web::ReadServerState(*net, Url(), web::kGameNumber, state)) return std::nullopt;
        return TourWelcome{state.State == 'Y', state.Text};
    };
    s.readSeat = [this, net](int table, int seat) -> std::optional<TourSeat> {
        web::TZuZClient c;
        if (!net || !web::ReadSeat(*net, Url(), web::kGameNumber, seat, table, c)) return std::nullopt;
        return SeatOf(c.Nick, c.Score, c.IP);
    };
    s.writeSeat = [this, net](int table, int seat, SeatWrite write) {
        if (!net) return false;
        web::SeatRequest request;
        request.table = table;
        request.seat = seat;
        request.take = write == SeatWrite::kTake;
        // Leaving and clearing both write the empty record; the service tells them apart by the seat.
        const web::TZuZClient record = request.take ? OwnRecord() : web::TZuZClient{};
        return web::TakeOrLeaveSeat(*net, Url(), request, record) == web::TokenReply::Done;
    };
    s.readFigures = [this, net]() -> std::optional<TourFigures> {
        if (!net) return std::nullopt;
        const auto rating = ReadRating(*net, Url(), setup_.nick);
        if (!rating) return std::nullopt;
        return TourFigures{rating->Score, rating->Rating, rating->Kon};
    };
    s.readPlace = [this, net]() -> std::optional<int> {
        if (!net) return std::nullopt;
        const auto rating = ReadRating(*net, Url(), setup_.nick);
        int place = 0;
        if (!rating ||
            !web::OnlinePlace(*net, Url(), web::kGameNumber, web::OnlineCriterion::Score, rating->Score, place)) {
            return std::nullopt;
        }
        return place;
    };
    s.connectTable = [this](const std::string& address, int port, int table, int seat) {
        QHostAddress host;
        if (!host.setAddress(QString::fromStdString(address))) {
            noGame_ = true;
            return;
        }
        table_->Connect(host, static_cast<quint16>(port - table), table, seat);
    };
    s.leaveTable = [this] { table_->LeaveSeat(); };
    s.takeNoGame = [this] {
        const bool was = noGame_;
        noGame_ = false;
        return was;
    };
    s.openTopTen = std::move(hooks.openTopTen);
    s.showMessage = std::move(hooks.showMessage);
    s.playSound = std::move(hooks.playEffect);
    return s;
}

TourTopTenService OnlinePlay::TopTenService() {
    TourTopTenService s;
    web::WebTransport* net = setup_.net;
    s.readTop = [this, net](char letter) -> std::optional<std::vector<TourTopRow>> {
        web::Rows<web::OnlineTopRow> rows;
        if (!net ||
            !web::OnlineTopTen(*net, Url(), web::kGameNumber, static_cast<web::OnlineCriterion>(letter), rows)) {
            return std::nullopt;
        }
        std::vector<TourTopRow> out;
        for (const web::OnlineTopRow& r : rows) {
            if (out.size() == static_cast<std::size_t>(kTourTopRows)) break;
            out.push_back({r.Place, web::IsEmptyRow(r) ? std::string("#") : r.Nick, r.Country, r.City,
                           std::string(1, r.Sex), r.Value});
        }
        return out;
    };
    s.readPlace = [this, net](char letter, int value) -> std::optional<int> {
        int place = 0;
        if (!net ||
            !web::OnlinePlace(*net, Url(), web::kGameNumber, static_cast<web::OnlineCriterion>(letter), value, place)) {
            return std::nullopt;
        }
        return place;
    };
    if (net) {
        if (const auto rating = ReadRating(*net, Url(), setup_.nick))
            s.own = {rating->Score, rating->Rating, rating->Kon};
    }
    return s;
}

TFTour4* OnlinePlay::OpenLobby(const Words& words, const AuxLook& look, QWidget* parent, Hooks hooks, int& criterion) {
    if (lobby_) return lobby_;
    if (!hooks.openTopTen) {
        hooks.openTopTen = [this, &words, look, &criterion] {
            if (lobby_) OpenTopTen(words, look, lobby_, criterion);
        };
    }
    lobby_ = new TFTour4(words, Player(), LobbyService(std::move(hooks)), look, parent);
    lobby_->setAttribute(Qt::WA_DeleteOnClose);
    connect(table_.get(), &online::OnlineTable::firstDeal, lobby_, &TFTour4::GameStarted);
    // Modal over the window: nothing else starts on the menu while the player waits at a table.
    lobby_->open();
    return lobby_;
}

TFormTourTop10* OnlinePlay::OpenTopTen(const Words& words, const AuxLook& look, QWidget* parent, int& criterion) {
    auto* top = new TFormTourTop10(words, criterion, TopTenService(), look, parent);
    top->setAttribute(Qt::WA_DeleteOnClose);
    top->show();
    return top;
}

}  // namespace kavra
