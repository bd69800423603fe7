/*
 * Builds the club account window: six tabbed pages, with the account's fields and buttons on page
 * 1, refresh buttons on pages 2 to 5 and the point transfer on page 4. Every read or write goes to
 * the owner's `Requests()` as a job through `Request`; its answer is written into the shared
 * `AccountData` (`account_`) on the UI thread. `UpdatePage1Controls` then works out again which
 * controls are enabled, and all pages are repainted. `AccountState` moves between kNotLoggedIn,
 * kLoggedIn and kRatedGameChosen, and `StateChanged` is emitted after each change. `filling_`
 * keeps the rating checkbox handler quiet while `FillPage1` sets the controls from the data.
 */
#include "ui/windows/account_window.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

#include "protocol/profile_links.h"
#include "records/cipher.h"
#include "records/codec1251.h"
#include "records/countries.h"
#include "records/field_checks.h"
#include "ui/jobs/background_job.h"
#include "ui/render/flags_faces.h"
#include "ui/render/pictures.h"
#include "ui/windows/account_page.h"
#include "ui/windows/country_lists.h"
#include "ui/windows/passport_window.h"

namespace kavra {

namespace {

// The account's country as the field shows it: its name in the interface language (English where
// the tables have none), or the stored text as it is when the tables do not know it.
QString CountryShown(const std::string& country, int language) {
    const auto known = account::CountryOfName(country);
    int continent = 0;
    int number = 0;
    // Falls back to the stored text in two cases: the tables do not know the name, or its code
    // does not parse into a continent and a number.
    if (!known || !account::ParseCountryCode(known->code, continent, number)) return QString::fromStdString(country);
    return QString::fromStdString(account::CountryNameIn(continent, number, language));
}

// Client and panel sizes go to `AuxWindow`. Page sizes place the tab widget and the buttons near
// each page's bottom edge.
constexpr int kClientWidth = 760;
constexpr int kPanelHeight = 500;
constexpr int kPageWidth = 744;
constexpr int kPageHeight = 430;
// Maximum lengths for the line edits. The nick limit also bounds the transfer recipient on page 4.
constexpr int kNickLimit = 12;
constexpr int kPasswordLimit = 12;
constexpr int kCityLimit = 15;
constexpr int kEMailLimit = 30;

// Word keys for the tab titles; entry i titles page i + 1.
constexpr std::array<const char*, kAccountPages> kPageKeys = {"My account", "My results", "Top 10",
                                                              "ZuZs",       "About me",   "President"};
// The "#" of an empty record field is shown as nothing.
QString Shown(const std::string& text) {
    // Only the exact `kEmptyText` marker is blanked; any other text is shown unchanged.
    return text == protocol::web::kEmptyText ? QString() : QString::fromStdString(text);
}

// The combo index is the continent number minus one: `ContinentChosen` adds 1, and `FillPage1`
// subtracts it.
constexpr std::array<const char*, 6> kContinentKeys = {"Europe",        "Asia",    "North America",
                                                       "South America", "Oceania", "Africa"};

}  // namespace

// The build order matters. `FillPage1`, reached from `StartReading`, calls `UpdatePage1Controls`.
// That touches the lamps, the page 1 buttons, `refresh_[1..4]` and the page 4 controls, so every
// one of them must exist before `StartReading` runs last.
AccountWindow::AccountWindow(const Words& words, AccountData& account, AccountOwner& owner, bool fromGameStart,
                             const AuxLook& look, QWidget* parent)
    : AuxWindow(look, {QStringLiteral("Acc"), WordText(words, "Elite Club")}, kClientWidth, kPanelHeight, parent),
      words_(words),
      account_(account),
      owner_(owner),
      fromGameStart_(fromGameStart) {
    setWindowTitle(Word("Elite Club"));
    pages_ = new QTabWidget(Panel());
    pages_->setGeometry(8, 4, kPageWidth, kPageHeight + 28);
    pages_->setFont(SmallFont(14, true));
    for (int i = 0; i < kAccountPages; ++i) {
        // Page numbers start at 1. `AccountPage` uses them to choose what to paint and which
        // controls it carries.
        page_[static_cast<std::size_t>(i)] = new AccountPage(*this, i + 1, pages_);
        pages_->addTab(page_[static_cast<std::size_t>(i)], Word(kPageKeys[static_cast<std::size_t>(i)]));
    }
    // A tab switch repaints every page, not just the one now shown.
    connect(pages_, &QTabWidget::currentChanged, this, [this] { Redraw(); });
    BuildPage1();
    BuildPage1Buttons();
    ConnectPage1();
    // Refresh buttons of pages 2 to 5.
    for (int i = 1; i < 5; ++i) {
        // `refresh_[0]` is never created; every use indexes 1 to 4 only.
        refresh_[static_cast<std::size_t>(i)] = PageButton(page_[static_cast<std::size_t>(i)], "Refresh",
                                                           QRect(kPageWidth - 150, kPageHeight - 44, 130, 30));
    }
    ConnectRefresh();
    BuildPage4();

    auto* ok = MakeButton(Word("Ok"), QRect(kClientWidth / 2 - 100, kPanelHeight - 36, 200, 30));
    ok->setDefault(true);
    // Ok only closes the dialog. Edits have already been written into `account_` as they were
    // typed.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    StartReading();
}

void AccountWindow::BuildPage1() {
    // The account's fields in two columns.
    QWidget* p1 = page_[0];
    const auto label = [&](const char* key, int x, int y) {
        auto* l = new QLabel(Word(key) + ":", p1);
        l->setGeometry(x, y, 110, 24);
        l->setFont(SmallFont(14, true));
    };
    const auto field = [&](int x, int y, int limit) {
        auto* f = new QLineEdit(p1);
        f->setGeometry(x, y, 170, 24);
        f->setMaxLength(limit);
        f->setFont(SmallFont(14));
        return f;
    };
    const auto lamp = [&](int x, int y) {
        auto* l = new QLabel(p1);
        l->setGeometry(x, y, 24, 24);
        return l;
    };
    label("Nick", 16, 56);
    nick_ = field(120, 56, kNickLimit);
    // `lamps_` follows the order of the checks in `UpdatePage1Controls` (nick 0, city 1, password
    // 2, e-mail 3), not the order on screen.
    lamps_[0] = lamp(294, 56);
    label("Password", 16, 92);
    password_ = field(120, 92, kPasswordLimit);
    lamps_[2] = lamp(294, 92);
    label("Country", 16, 128);
    // The country text cannot be typed. It changes only through the continent and country combos
    // below.
    countryShown_ = field(120, 128, 40);
    countryShown_->setReadOnly(true);
    continent_ = new QComboBox(p1);
    continent_->setGeometry(120, 160, 170, 24);
    for (const char* key : kContinentKeys) continent_->addItem(Word(key));
    country_ = new QComboBox(p1);
    country_->setGeometry(120, 192, 170, 24);
    StyleCountryList(country_);
    label("City", 340, 56);
    city_ = field(450, 56, kCityLimit);
    lamps_[1] = lamp(624, 56);
    label("E-Mail", 340, 92);
    email_ = field(450, 92, kEMailLimit);
    lamps_[3] = lamp(624, 92);
    label("Sex", 340, 128);
    sex_ = new QComboBox(p1);
    sex_->setGeometry(450, 128, 170, 24);
    sex_->addItems({Word("Male"), Word("Female")});
    label("Registration", 340, 164);
    // Ten characters is the length of the "00.00.0000" date form used for the registration date.
    registration_ = field(450, 164, 10);
    registration_->setReadOnly(true);
    members_ = new QLabel(p1);
    members_->setGeometry(340, 200, 280, 24);
    members_->setFont(SmallFont(14, true));

    // Typed characters: nick and city refuse an invalid one; password and e-mail a Russian one too.
    const auto accountCharacters = [](QLineEdit* edit, bool russianAllowed) {
        edit->setValidator(new TypedCharacters(
            [russianAllowed](const std::string& c) {
                // The predicate returns true for a character to refuse. The validator is parented
                // to its edit, so Qt deletes it along with the edit.
                const int check = CheckAccountField(c, AccountField::TypedCharacter);
                return check == kFieldInvalid || (!russianAllowed && check == kFieldValidRussian);
            },
            edit));
    };
    accountCharacters(nick_, true);
    accountCharacters(city_, true);
    accountCharacters(password_, false);
    accountCharacters(email_, false);
}

// Makes a styled button on `page`. It does not connect it; callers connect `clicked` themselves.
CardsButton* AccountWindow::PageButton(QWidget* page, const char* key, const QRect& geometry) {
    auto* b = new CardsButton(page);
    b->setGeometry(geometry);
    b->setText(Word(key));
    b->SetColorSB(DRed);
    b->SetFontColor(Qt::white);
    b->SetColorMouse(Qt::yellow);
    b->SetNata(Look().newButtons);
    b->SetGrayDis(true);  // many of these buttons wait for the account state
    b->setFont(LargeFont(16, true));
    return b;
}

void AccountWindow::BuildPage1Buttons() {
    QWidget* p1 = page_[0];
    hidePassword_ = new QCheckBox(Word("Hide password"), p1);
    hidePassword_->setGeometry(16, 230, 260, 24);
    globalRating_ = new QCheckBox(Word("Play global rating"), p1);
    globalRating_->setGeometry(16, 258, 260, 24);
    // The note is added only when a game start opened the window. That is also the only case in
    // which the rating checkbox can be enabled.
    if (fromGameStart_) {
        // Opened by a game start: the player is told why, and what to do for the rated game.
        auto* why = new QLabel(Word("To play a rated game of 10 hands on your account, tick \"Play global rating\" "
                                    "and close this window."),
                               p1);
        why->setObjectName(QStringLiteral("gameStartNote"));
        why->setGeometry(290, 226, kPageWidth - 310, 64);
        why->setWordWrap(true);
        why->setFont(SmallFont(13, true));
        QPalette ink = why->palette();
        ink.setColor(QPalette::WindowText, QColor(128, 0, 0));
        why->setPalette(ink);
    }
    create_ = PageButton(p1, "Create an account", QRect(16, 300, 220, 32));
    logIn_ = PageButton(p1, "Login to account", QRect(250, 300, 220, 32));
    save_ = PageButton(p1, "Save", QRect(484, 300, 110, 32));
    delete_ = PageButton(p1, "Delete", QRect(604, 300, 110, 32));
}

void AccountWindow::ConnectPage1() {
    // `textEdited` fires on user edits only. The `setText` calls in `FillPage1` therefore never
    // write back into `account_.user`.
    connect(nick_, &QLineEdit::textEdited, this, [this](const QString& text) {
        account_.user.Nick = text.toStdString();
        // Once the pointer has been over a picture, changing the nick or password enables Save
        // again.
        if (pointerWasOverPicture_) save_->setEnabled(true);
        UpdatePage1Controls();
    });
    connect(password_, &QLineEdit::textEdited, this, [this](const QString& text) {
        account_.user.Pw = text.toStdString();
        // `PwC` is recomputed on every keystroke so it always matches `Pw`. `SaveUserFile` hands
        // `PwC` to the owner.
        account_.user.PwC = EncipherText(Utf8To1251(account_.user.Pw));
        if (pointerWasOverPicture_) save_->setEnabled(true);
        UpdatePage1Controls();
    });
    connect(city_, &QLineEdit::textEdited, this, [this](const QString& text) {
        account_.user.City = text.toStdString();
        UpdatePage1Controls();
    });
    connect(email_, &QLineEdit::textEdited, this, [this](const QString& text) {
        account_.user.EMail = text.toStdString();
        UpdatePage1Controls();
    });
    // `activated` fires only on a user choice. `FillPage1` calls `setCurrentIndex`, so this avoids
    // re-entering `ContinentChosen` from its own `FillPage1`.
    connect(continent_, &QComboBox::activated, this, &AccountWindow::ContinentChosen);
    connect(country_, &QComboBox::activated, this, &AccountWindow::CountryChosen);
    connect(sex_, &QComboBox::activated, this, [this](int index) {
        // Index 0 stores 'M'; any other index stores 'W'.
        account_.user.Sex = index == 0 ? 'M' : 'W';
        Redraw();
    });
    connect(hidePassword_, &QCheckBox::toggled, this,
            [this](bool hide) { password_->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal); });
    connect(globalRating_, &QCheckBox::toggled, this, [this](bool on) {
        // Without this guard, `FillPage1` setting the checkbox would change `AccountState` and
        // emit `StateChanged`.
        if (filling_) return;
        // Only kLoggedIn and kRatedGameChosen swap. In kNotLoggedIn the state stays, though
        // `StateChanged` is still emitted.
        if (on && account_.AccountState == kLoggedIn) account_.AccountState = kRatedGameChosen;
        if (!on && account_.AccountState == kRatedGameChosen) account_.AccountState = kLoggedIn;
        emit StateChanged();
        Redraw();
    });
    connect(create_, &QPushButton::clicked, this, &AccountWindow::CreateAccount);
    connect(logIn_, &QPushButton::clicked, this, &AccountWindow::LogInOrOut);
    connect(save_, &QPushButton::clicked, this, &AccountWindow::SaveUserFile);
    connect(delete_, &QPushButton::clicked, this, &AccountWindow::DeleteUserFileClicked);
}

void AccountWindow::ConnectRefresh() {
    connect(refresh_[1], &QPushButton::clicked, this, &AccountWindow::RefreshResults);
    connect(refresh_[2], &QPushButton::clicked, this, &AccountWindow::RefreshTopTen);
    connect(refresh_[3], &QPushButton::clicked, this, &AccountWindow::RefreshPoints);
    // Page 5's button opens the owner's profile editor. Afterwards only the best player's part is
    // read again, since that profile may have changed.
    connect(refresh_[4], &QPushButton::clicked, this, [this] {
        const QPointer<AccountWindow> self(this);
        // `QPointer` makes the callback do nothing if the window was destroyed while the editor
        // was open.
        owner_.EditProfile([self] {
            if (self) self->ReadPages({AccountPart::kBest});
        });
    });
}

void AccountWindow::BuildPage4() {
    // The transfer.
    QWidget* p4 = page_[3];
    amount_ = new QSpinBox(p4);
    amount_->setGeometry(300, 250, 120, 26);
    amount_->setToolTip(Word("Transfer amount"));
    recipient_ = new QLineEdit(p4);
    recipient_->setGeometry(430, 250, 170, 26);
    recipient_->setMaxLength(kNickLimit);
    recipient_->setPlaceholderText(Word("Nick of the club member you want to transfer to"));
    recipient_->setToolTip(Word("Nick of the club member you want to transfer to"));
    transfer_ = PageButton(p4, "Transfer ZuZs", QRect(300, 290, 300, 30));
    addPoints_ = PageButton(p4, "Add ZuZs to Your account", QRect(20, kPageHeight - 44, 300, 30));
    // Any change to the amount or recipient re-checks whether Transfer may be enabled. The
    // amount's range is set in `UpdatePage1Controls`.
    connect(amount_, &QSpinBox::valueChanged, this, [this] { UpdatePage1Controls(); });
    connect(recipient_, &QLineEdit::textChanged, this, [this] { UpdatePage1Controls(); });
    connect(transfer_, &QPushButton::clicked, this, &AccountWindow::TransferClicked);
    connect(addPoints_, &QPushButton::clicked, this, &AccountWindow::AddPointsClicked);
}

void AccountWindow::StartReading() {
    if (account_.AccountState > kNotLoggedIn) {
        // The order matters: kBest follows kTopTen so it can use row 1 of the top ten just read.
        ReadPages({AccountPart::kTopTen, AccountPart::kGameAndPlace, AccountPart::kCount, AccountPart::kOwnPicture,
                   AccountPart::kOwnProfile, AccountPart::kBest});
    } else {
        // Logged out, only the public parts are read: the top ten, the member count and the best
        // player.
        ReadPages({AccountPart::kTopTen, AccountPart::kCount, AccountPart::kBest});
    }
    // A newcomer starts with a clean city and e-mail, 'M' as sex and the zero registration date.
    if (account_.AccountState == kNotLoggedIn) {
        account_.user.City.clear();
        account_.user.EMail.clear();
        // A newcomer most likely lives where the interface language is spoken: its flag's country,
        // which the lists show chosen, rather than one country for everybody.
        account_.user.Country2 = LanguageFlagCountryCode(words_.Language());
        account_.user.Country1 = account::CountryOfCode(account_.user.Country2).shortName;
        account_.user.Sex = 'M';
        account_.user.DateR = "00.00.0000";
    }
    // The password starts hidden on every opening, whatever the checkbox held before.
    hidePassword_->setChecked(true);
    password_->setEchoMode(QLineEdit::Password);
    FillPage1();
    // Save is offered only to a logged-in account whose log-in has not been stored yet. Delete is
    // offered only when it has been stored.
    save_->setEnabled(!account_.userFile && account_.AccountState > kNotLoggedIn);
    delete_->setEnabled(account_.userFile);
    pages_->setCurrentIndex(0);
}

QString AccountWindow::Word(const char* key) const { return WordText(words_, key); }

template <typename Result>
bool AccountWindow::Request(Job<Result> job, std::function<void(Result)> done) {
    // Every answer runs its own handler first, then emits `Answered`, so listeners see the data
    // already applied.
    return requests_.Run<Result>(this, std::move(job), [this, done = std::move(done)](Result result) {
        done(std::move(result));
        emit Answered();
    });
}

// Returns a copy taken now. Handlers capture it, so later edits to the fields do not change what
// an answer is matched with.
AccountLogin AccountWindow::Login() const { return {account_.user.Nick, account_.user.Pw}; }

// With no top ten read, this is empty. Per `AccountRequests`, an empty nick means kBest reads
// nothing.
std::string AccountWindow::BestNick() const { return account_.topTenRead ? account_.topTen[0].Nick : std::string(); }

void AccountWindow::ReadPages(std::vector<AccountPart> parts) {
    // While another request runs, the call is dropped, not queued.
    if (Busy()) return;
    Request<AccountPages>(owner_.Requests().ReadPages(Login(), std::move(parts), BestNick()),
                          [this](AccountPages pages) {
                              Apply(pages);
                              UpdatePage1Controls();
                          });
}

// Only parts whose optional is set are written; every other value in `account_` stays as it was.
// Picture slot 0 is the own photo and slot 1 the best player's.
void AccountWindow::Apply(const AccountPages& pages) {
    if (pages.topTenRead) {
        account_.topTenRead = *pages.topTenRead;
        account_.topTen = pages.topTen;
    }
    if (pages.gameRead) {
        account_.gameRead = *pages.gameRead;
        account_.game = pages.game;
    }
    if (pages.countRead) {
        memberCountRead_ = *pages.countRead;
        // A failed count read keeps the old count but marks it unread. `members_` then shows
        // nothing.
        if (memberCountRead_) memberCount_ = pages.count;
        account_.memberCount = memberCount_;
        account_.memberCountRead = memberCountRead_;
    }
    if (pages.ownPictureLoaded) {
        account_.pictureLoaded[0] = *pages.ownPictureLoaded;
        // A picture that was asked for but not loaded keeps its old bytes; only the loaded flag
        // turns false.
        if (account_.pictureLoaded[0]) account_.pictures[0] = pages.ownPicture;
    }
    if (pages.ownProfile) account_.user.Info = *pages.ownProfile;
    if (pages.bestPictureLoaded) {
        // The best profile is replaced whenever it was asked for, even if its picture did not
        // load.
        account_.bestProfile = pages.bestProfile;
        account_.pictureLoaded[1] = *pages.bestPictureLoaded;
        if (account_.pictureLoaded[1]) account_.pictures[1] = pages.bestPicture;
    }
}

void AccountWindow::FillPage1() {
    filling_ = true;
    const protocol::web::TZuZUser& u = account_.user;
    nick_->setText(Shown(u.Nick));
    password_->setText(Shown(u.Pw));
    city_->setText(Shown(u.City));
    email_->setText(Shown(u.EMail));
    countryShown_->setText(CountryShown(u.Country1, words_.Language()));
    registration_->setText(account_.AccountState > kNotLoggedIn ? QString::fromStdString(u.DateR)
                                                                : QStringLiteral("00.00.0000"));
    // An unparsable code, or a continent outside 1 to `kContinentCount`, falls back to continent
    // 1, country 1. The combos then show a valid entry whatever `Country2` holds.
    int continent = 1;
    int number = 1;
    if (!account::ParseCountryCode(u.Country2, continent, number) || continent < 1 ||
        continent > account::kContinentCount) {
        continent = 1;
        number = 1;
    }
    continent_->setCurrentIndex(continent - 1);
    // The country list is rebuilt for the continent in the interface language, with `number`
    // chosen.
    FillCountryList(country_, continent, account::CountryNamesIn(continent, words_.Language()), number);
    sex_->setCurrentIndex(u.Sex == 'M' ? 0 : 1);
    globalRating_->setChecked(account_.AccountState == kRatedGameChosen);
    filling_ = false;
    // `filling_` is cleared before this call, so the control update runs as it would after a user
    // edit.
    UpdatePage1Controls();
}

void AccountWindow::UpdatePage1Controls() {
    const protocol::web::TZuZUser& u = account_.user;
    const int nick = CheckAccountField(u.Nick, AccountField::Nick);
    const int city = CheckAccountField(u.City, AccountField::City);
    const int password = CheckAccountField(u.Pw, AccountField::Password);
    const int email = CheckAccountField(u.EMail, AccountField::EMail);
    // The order here must match `lamps_`: nick, city, password, e-mail.
    const std::array<int, 4> checks{nick, city, password, email};
    for (std::size_t i = 0; i < lamps_.size(); ++i)
        lamps_[i]->setPixmap(QPixmap::fromImage(Picture(PassportWindow::LampName(checks[i]))));
    const bool out = account_.AccountState == kNotLoggedIn;
    const bool locked = owner_.SessionRunning();
    // The account fields can be edited only while logged out and while no session is running.
    for (QWidget* w : std::initializer_list<QWidget*>{nick_, password_, city_, email_, continent_, country_, sex_})
        w->setEnabled(out && !locked);
    globalRating_->setEnabled(!out && fromGameStart_ && !locked);
    logIn_->setText(Word(out ? "Login to account" : "Sign out"));
    // For nick and city, `>= kFieldValidRussian` accepts that value and every higher check value.
    // Password and e-mail must be exactly `kFieldValid`.
    create_->setEnabled(!locked && out && nick >= kFieldValidRussian && city >= kFieldValidRussian &&
                        password == kFieldValid && email == kFieldValid);
    // When logged in, the button reads "Sign out" and needs only that no session is running.
    logIn_->setEnabled(!locked && ((out && nick >= kFieldValidRussian && password == kFieldValid) || !out));
    if (locked) {
        save_->setEnabled(false);
        delete_->setEnabled(false);
    }
    members_->setText(memberCountRead_ ? Word("Club members: ") + QString::number(memberCount_) : QString());
    const bool in = !out;
    // Logged out, only page 3's refresh (the top ten, i == 2) stays enabled.
    for (int i = 1; i < 5; ++i) refresh_[static_cast<std::size_t>(i)]->setEnabled(in || i == 2);
    addPoints_->setEnabled(in);
    // The amount can go up to the points held. For example, `R04` = 40 gives 0..40, and a negative
    // `R04` gives 0..0.
    amount_->setRange(0, std::max(0, u.R04));
    const std::string recipient = recipient_->text().trimmed().toStdString();
    // For example, 40 points, amount 10 and recipient "Ann" when the own nick is "Bob" enables
    // Transfer. Leaving the recipient blank, or entering the own nick, disables it.
    transfer_->setEnabled(in && u.R04 >= 1 && amount_->value() >= 1 && !recipient.empty() && recipient != u.Nick);
    Redraw();
}

void AccountWindow::ContinentChosen(int index) {
    const int continent = index + 1;
    // A new continent always selects its country 0. `FillPage1` then rebuilds the country list for
    // it.
    account_.user.Country2 = account::CountryCode(continent, 0);
    account_.user.Country1 = account::CountryName(continent, 0).shortName;
    FillPage1();
}

void AccountWindow::CountryChosen(int index) {
    const int continent = continent_->currentIndex() + 1;
    // The continent stays as it is, so only the shown name changes and the list is not rebuilt.
    account_.user.Country2 = account::CountryCode(continent, index);
    account_.user.Country1 = account::CountryName(continent, index).shortName;
    countryShown_->setText(CountryShown(account_.user.Country1, words_.Language()));
    Redraw();
}

QString AccountWindow::StarName() const {
    // Any state other than the two logged-in ones takes "StarR0".
    switch (account_.AccountState) {
        case kLoggedIn:
            return QStringLiteral("StarY0");
        case kRatedGameChosen:
            return QStringLiteral("StarG0");
        default:
            return QStringLiteral("StarR0");
    }
}

void AccountWindow::Notice(const QString& text) {
    // A plain notice with no answer handler.
    owner_.Message(MessageKind::Notice, text, {});
}

void AccountWindow::Redraw() {
    for (auto* page : page_)
        if (page) page->update();
}

void AccountWindow::CreateAccount() {
    if (Busy()) return;
    protocol::web::TZuZUser& u = account_.user;
    // The registration date and the reset results go into `u` before `Register` copies it, so the
    // service gets them.
    u.DateR = owner_.Today();
    u.R01 = u.R02 = u.R03 = "xxx";
    u.R04 = u.R05 = u.R06 = 0;
    const AccountLogin login = Login();
    Request<AccountRegistration>(owner_.Requests().Register(u), [this, login](AccountRegistration answer) {
        protocol::web::TZuZUser& user = account_.user;
        if (answer.reply == protocol::web::TokenReply::Done) {
            Notice(Word("Your account has been successfully created!"));
            account_.AccountState = kLoggedIn;
            if (answer.user) {
                protocol::web::TZuZUser read = *answer.user;
                // The service's read-back copy takes the nick and password as typed, and keeps the
                // local profile in `Info`.
                read.Nick = login.nick;
                read.Pw = login.password;
                read.PwC = EncipherText(Utf8To1251(login.password));
                read.Info = user.Info;
                user = read;
            }
            // Registration does not read the own picture, so slot 0 is marked unloaded. `Apply`
            // then lays the pages over the new user, and its own profile replaces `Info` when it
            // was read.
            account_.pictureLoaded[0] = false;
            Apply(answer.pages);
        } else {
            // Taken means the nick exists already. Every other reply gets the general failure
            // text.
            Notice(Word(answer.reply == protocol::web::TokenReply::Taken
                            ? "The club already has a player with the same Nick!"
                            : "Could not create account!"));
            account_.AccountState = kNotLoggedIn;
            user.DateR = "00.00.0000";
        }
        save_->setEnabled(!account_.userFile && account_.AccountState > kNotLoggedIn);
        FillPage1();
        emit StateChanged();
    });
}

void AccountWindow::LogInOrOut() {
    if (Busy()) return;
    protocol::web::TZuZUser& u = account_.user;
    // Signing out is local, with no request: the state, the own picture flag and the points are
    // reset.
    if (account_.AccountState > kNotLoggedIn) {
        account_.AccountState = kNotLoggedIn;
        account_.pictureLoaded[0] = false;
        u.R04 = u.R05 = u.R06 = 0;
        FillPage1();
        emit StateChanged();
        return;
    }
    const AccountLogin login = Login();
    Request<AccountLogIn>(owner_.Requests().LogIn(login, BestNick()), [this, login](AccountLogIn answer) {
        // No user means refused or failed. `mustWait` picks the message for too many wrong
        // passwords.
        if (!answer.user) {
            Notice(Word(answer.mustWait ? "Too many wrong passwords! Wait a moment and try again." : "Login failed!"));
            account_.gameRead = false;
            memberCountRead_ = false;
            FillPage1();
            return;
        }
        protocol::web::TZuZUser read = *answer.user;
        read.Nick = login.nick;
        read.Pw = login.password;
        read.PwC = EncipherText(Utf8To1251(login.password));
        // The whole user is replaced by the read account, with the nick and password as typed.
        account_.user = read;
        account_.AccountState = kLoggedIn;
        Apply(answer.pages);
        save_->setEnabled(!account_.userFile);
        FillPage1();
        emit StateChanged();
    });
}

void AccountWindow::SaveUserFile() {
    // If the owner does not store the log-in, Save stays enabled to retry, and Delete follows
    // `userFile`.
    if (owner_.KeepLogIn(account_.user.Nick, account_.user.PwC)) {
        account_.userFile = true;
        save_->setEnabled(false);
    }
    delete_->setEnabled(account_.userFile);
}

void AccountWindow::DeleteUserFileClicked() {
    // The flags change only when the owner reports the stored log-in forgotten.
    if (owner_.ForgetLogIn()) {
        account_.userFile = false;
        save_->setEnabled(true);
        delete_->setEnabled(false);
    }
}

void AccountWindow::PointerOverPicture() { pointerWasOverPicture_ = true; }

void AccountWindow::RefreshResults() {
    if (account_.AccountState > kNotLoggedIn) {
        // Logged out there is no record to read, so the page is only repainted.
        ReadPages({AccountPart::kGameAndPlace});
        return;
    }
    Redraw();
}

void AccountWindow::RefreshTopTen() { ReadPages({AccountPart::kTopTen}); }

void AccountWindow::RefreshPoints() {
    if (Busy()) return;
    Request<std::optional<int>>(owner_.Requests().ReadPoints(Login()), [this](std::optional<int> points) {
        // An unanswered read leaves `R04` as it was. The control update still runs so the transfer
        // range matches it.
        if (points) account_.user.R04 = *points;
        UpdatePage1Controls();
    });
}

void AccountWindow::TransferClicked() {
    if (Busy()) return;
    const int amount = amount_->value();
    const std::string recipient = recipient_->text().trimmed().toStdString();
    // Checked here before any confirmation. For example, 5 points and an amount of 8 gives the
    // "not enough" notice and makes no request.
    if (amount > account_.user.R04) {
        Notice(Word("You do not have enough ZuZs to transfer!"));
        return;
    }
    if (amount == 0) {
        Notice(Word("I can not make an empty transfer!"));
        return;
    }
    const QString question = Word("Do you really want to transfer to a club member") + " \"" +
                             QString::fromStdString(recipient) + "\" " + QString::number(amount) + " " + Word("ZuZs") +
                             "?";
    const QPointer<AccountWindow> self(this);
    // The confirmation is answered later, so `self` guards against the window closing first.
    // Amount and recipient are fixed at the moment of the click.
    owner_.Message(MessageKind::Confirmation, question, [self, amount, recipient](MessageAnswer answer) {
        if (!self || answer != MessageAnswer::Yes) return;
        self->Request<AccountTransfer>(
            self->owner_.Requests().Transfer(self->Login(), recipient, amount), [self](AccountTransfer transfer) {
                // Indexed by `TransferOutcome`: kNoConnect 0, kNotEnough 1, kNoRecipient 2, kDone
                // 3. The order must stay the same as the enum's.
                static constexpr const char* kNotices[] = {"No Connect!", "You do not have enough ZuZs to transfer!",
                                                           "There is no club member with that nick!",
                                                           "Transfer is successful!"};
                // Points read back are stored whatever the outcome.
                if (transfer.points) self->account_.user.R04 = *transfer.points;
                self->Notice(self->Word(kNotices[static_cast<int>(transfer.outcome)]));
                self->UpdatePage1Controls();
            });
    });
}

void AccountWindow::AddPointsClicked() {
    // A free game takes no payment: the services' operator grants points, and says how on a page
    // the directory announces.
    const QString page = owner_.PointsPage();
    // An empty page address means the owner knows no page to show.
    if (page.isEmpty()) {
        Notice(Word("This server has no page about earning ZuZs: its operator grants them."));
        return;
    }
    emit PageWanted(page);
}

void AccountWindow::PresidentRowClicked(int row) {
    // Rows come from `PresidentRowAt`, which returns -1 outside the rows.
    if (row < 0 || row >= kPresidentRows) return;
    // Row 0 to 11 maps to profile text 2 to 13, skipping the two name fields. For example, row 0
    // is About (index 2) and row 3 is the web site (index 5).
    const std::string value = ProfileTexts(account_.bestProfile)[static_cast<std::size_t>(row + 2)];
    if (value.empty() || value == protocol::web::kEmptyText) return;
    // About, Telephone, e-mail, Skype and Telegram are copied; the web addresses are opened.
    static constexpr std::array<bool, kPresidentRows> kCopied = {true,  true, true,  false, true,  false,
                                                                 false, true, false, false, false, false};
    // A link row whose text is not a web link does nothing.
    if (kCopied[static_cast<std::size_t>(row)]) {
        QApplication::clipboard()->setText(QString::fromStdString(value));
        Notice(Word("Copied to clipboard!"));
    } else if (protocol::web::IsWebLink(value)) {
        // Only the web's addresses: the system's handler would open a file share or a program too.
        emit PageWanted(QString::fromStdString(protocol::web::WebLinkAddress(value)));
    }
}

}  // namespace kavra
