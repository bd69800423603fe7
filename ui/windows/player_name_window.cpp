/*
 * Collects the local player's name and password, checks them against the club records and starts
 * the player's session or renames the current player. In a network game it also builds a
 * server-or-client block with address, port and six read-only address fields. That block shifts
 * the error line and OK button down. The address and port edits write into the settings as they
 * are typed. OK runs its checks in a fixed order and shows the first failure in the error line,
 * focusing the field at fault. A network OK then hands the entries to the NameWindowNetwork owner,
 * and the window stays open until that owner accepts it.
 */
#include "ui/windows/player_name_window.h"
#include "ui/jobs/background_job.h"

#include <QFontMetrics>
#include <QRegularExpression>

namespace kavra {

namespace {

constexpr int kClientWidth = 310;
constexpr int kPanelHeight = 272;
constexpr int kFieldLeft = 15;
constexpr int kFieldWidth = 280;
// Room for an error of up to three lines; a long one is set in a smaller face to fit.
constexpr QRect kErrorBox(kFieldLeft, 176, kFieldWidth, 52);
// The server or client choice, the address and port and the six address fields of a network game.
constexpr int kNetworkBlockHeight = 196;
// Tried largest first by ShowErrorText; the first size whose wrapped text fits the error box is
// kept, and 10 stays when none fits.
constexpr int kErrorFontSizes[] = {16, 14, 12, 11, 10};
constexpr char kNameNotStorable[] = "The name may contain only Latin letters without accents and Cyrillic letters!";

QString Trimmed(const std::string& utf8) { return QString::fromStdString(utf8).trimmed(); }

}  // namespace

PlayerNameWindow::PlayerNameWindow(RecordsContext& records, int slot, const AuxLook& look, QWidget* parent,
                                   bool changeName, NameWindowNetwork* network)
    : AuxWindow(look, {QStringLiteral("Pw"), QStringLiteral("WELCOME")}, kClientWidth,
                kPanelHeight + (records.settings.NetworkGame && !changeName ? kNetworkBlockHeight : 0), parent),
      records_(records),
      slot_(changeName ? kNewPlayerSlot : slot),
      changeName_(changeName),
      network_(network),
      networkGame_(records.settings.NetworkGame && !changeName) {
    // Overwrites the parameter so the member test below sees the adjusted slot: with changeName it
    // is kNewPlayerSlot, not the slot passed in.
    slot = slot_;
    const Words& words = records.words;
    setWindowTitle(WordText(words, "Welcome!"));
    const QColor caption(0, 0, 160);
    MakeLabel(WordText(words, "Enter Your name:"), QRect(kFieldLeft, 6, kFieldWidth, 22), caption, 16, true);
    name_ = new QLineEdit(Panel());
    name_->setGeometry(kFieldLeft, 30, kFieldWidth, 28);
    MakeLabel(WordText(words, "Enter Your password:"), QRect(kFieldLeft, 64, kFieldWidth, 22), caption, 16, true);
    password_ = new QLineEdit(Panel());
    password_->setGeometry(kFieldLeft, 88, kFieldWidth, 28);
    MakeLabel(WordText(words, "And once again for check..."), QRect(kFieldLeft, 122, kFieldWidth, 22), caption, 16,
              true);
    passwordAgain_ = new QLineEdit(Panel());
    passwordAgain_->setGeometry(kFieldLeft, 146, kFieldWidth, 28);
    // With the network block the error box moves from top 176 to 372. The OK button sits at
    // bottom() + 4 = 372 + 51 + 4 = 427, inside the 468-high panel.
    errorBox_ = kErrorBox.translated(0, networkGame_ ? kNetworkBlockHeight : 0);
    // The network block takes the place the error box has without it, starting at 176.
    if (networkGame_) BuildNetworkControls(kErrorBox.top());
    error_ = MakeLabel(QString(), errorBox_, QColor(200, 0, 0), kErrorFontSizes[0], true);
    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    ok_ = MakeButton(WordText(words, "Ok"), QRect(5, errorBox_.bottom() + 4, 300, 30));
    ok_->SetIsFocused(true);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &PlayerNameWindow::OkClicked);

    const QFont fieldFont = SmallFont(18, true);
    for (QLineEdit* edit : {name_, password_, passwordAgain_}) edit->setFont(fieldFont);
    for (QLineEdit* edit : {password_, passwordAgain_}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(static_cast<int>(kPasswordLength));
    }
    const bool networkNames = records.settings.NetworkGame;
    // A network game allows only kNetworkNameMaxLength (4) characters, so a longer stored name is
    // replaced by the "Mr.X" word below.
    const int nameLimit = networkNames ? kNetworkNameMaxLength : kNameMaxLength;
    name_->setMaxLength(nameLimit);

    // A club member's name comes from the member line and cannot be changed. Only one password is
    // asked, so the second field is switched off.
    if (slot >= 1 && slot <= kClubMembers) {
        memberLine_ = ReadMemberLine(records, slot);
        name_->setText(QString::fromStdString(MemberPlaceOfLine(memberLine_).name));
        name_->setReadOnly(true);
        passwordAgain_->setEnabled(false);
        password_->setFocus();
    } else {
        const QString stored = Trimmed(records.settings.PlayerName);
        name_->setText(stored.size() <= nameLimit ? stored : WordText(words, "Mr.X"));
        name_->setFocus();
        name_->selectAll();
    }
}

void PlayerNameWindow::ShowError(std::string_view word, QLineEdit* focus) {
    ShowErrorText(WordText(records_.words, word), focus);
}

void PlayerNameWindow::ShowErrorText(const QString& text, QLineEdit* focus) {
    // Each size is measured with word wrap in the box's own size. If even 10 does not fit, the
    // font stays at 10 and the text may overflow.
    for (const int size : kErrorFontSizes) {
        error_->setFont(SmallFont(size, true));
        const QRect needed =
            QFontMetrics(error_->font())
                .boundingRect(QRect(QPoint(), errorBox_.size()), Qt::AlignCenter | Qt::TextWordWrap, text);
        if (needed.height() <= errorBox_.height() && needed.width() <= errorBox_.width()) break;
    }
    error_->setText(text);
    if (!focus) return;
    focus->setFocus();
    focus->selectAll();
}

// A null focus leaves the keyboard focus where it is.
void PlayerNameWindow::ShowStatus(const QString& text) { ShowErrorText(text, nullptr); }

void PlayerNameWindow::BuildNetworkControls(int top) {
    const Words& words = records_.words;
    const QColor caption(0, 0, 160);
    const QFont choiceFont = SmallFont(14, true);
    server_ = new QRadioButton(WordText(words, "Server create the game"), Panel());
    server_->setGeometry(kFieldLeft, top, kFieldWidth, 22);
    client_ = new QRadioButton(WordText(words, "Client enters to game"), Panel());
    client_->setGeometry(kFieldLeft, top + 22, kFieldWidth, 22);
    for (QRadioButton* choice : {server_, client_}) choice->setFont(choiceFont);
    MakeLabel(QStringLiteral("IP:"), QRect(kFieldLeft, top + 50, 24, 24), caption, 14, true);
    address_ = new QLineEdit(Panel());
    address_->setGeometry(kFieldLeft + 26, top + 48, 150, 26);
    address_->setMaxLength(15);
    MakeLabel(QStringLiteral("Port:"), QRect(kFieldLeft + 184, top + 50, 40, 24), caption, 14, true);
    port_ = new QLineEdit(Panel());
    port_->setGeometry(kFieldLeft + 226, top + 48, 54, 26);
    port_->setMaxLength(5);
    for (QLineEdit* edit : {address_, port_}) edit->setFont(SmallFont(14, true));
    addressesButton_ =
        MakeButton(WordText(words, "To receive the IP-addresses"), QRect(kFieldLeft, top + 80, kFieldWidth, 28));
    // Two columns of 142 pixels: field i goes to column i % 2 and row i / 2, so field 3 lands at x
    // 157, y top + 140.
    for (std::size_t i = 0; i < addressFields_.size(); ++i) {
        auto* field = new QLineEdit(Panel());
        const int column = static_cast<int>(i % 2);
        const int row = static_cast<int>(i / 2);
        field->setGeometry(kFieldLeft + column * 142, top + 114 + row * 26, 138, 24);
        field->setReadOnly(true);
        field->setFont(SmallFont(13, false));
        addressFields_[i] = field;
    }
    const Settings& settings = records_.settings;
    address_->setText(QString::fromStdString(settings.NetAddress));
    lastPort_ = QString::fromStdString(settings.NetPort);
    port_->setText(lastPort_);
    // Only the button being switched on reacts, so each change of choice calls ChooseServer once.
    connect(server_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ChooseServer(true);
    });
    connect(client_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ChooseServer(false);
    });
    connect(address_, &QLineEdit::textEdited, this, &PlayerNameWindow::AddressEdited);
    connect(port_, &QLineEdit::textEdited, this, &PlayerNameWindow::PortEdited);
    connect(addressesButton_, &QPushButton::clicked, this, &PlayerNameWindow::ShowOwnAddresses);
    // Runs after the connections so the toggled signal disables the address field from the start.
    server_->setChecked(true);
}

void PlayerNameWindow::ChooseServer(bool server) {
    // The host listens on every address of its own; only a client names one.
    address_->setEnabled(!server);
    // A client's field is refilled from the settings; the text stays in the field when switching
    // back to server but is greyed out.
    if (!server) address_->setText(QString::fromStdString(records_.settings.NetAddress));
}

void PlayerNameWindow::AddressEdited(const QString& text) {
    static const QRegularExpression allowed(QStringLiteral("^[0-9.]*$"));
    // Any character other than digits and dots restores the stored settings address, not the text
    // typed before the bad key.
    if (!allowed.match(text).hasMatch()) {
        address_->setText(QString::fromStdString(records_.settings.NetAddress));
        return;
    }
    // Only a client's non-empty address is remembered; the server's field is disabled and not
    // written.
    if (client_->isChecked() && !text.isEmpty()) records_.settings.NetAddress = text.toStdString();
}

void PlayerNameWindow::PortEdited(const QString& text) {
    static const QRegularExpression allowed(QStringLiteral("^[0-9]*$"));
    if (!allowed.match(text).hasMatch()) {
        // lastPort_ keeps the last all-digit text, so one bad key undoes just that key.
        port_->setText(lastPort_);
        return;
    }
    lastPort_ = text;
    records_.settings.NetPort = text.toStdString();
}

void PlayerNameWindow::ShowOwnAddresses() {
    // A second press while the public-address job runs is dropped; the running job's answer fills
    // the fields.
    if (addressRead_.Busy()) return;
    if (!network_) {
        // Without an owner the fields are cleared and AddressesShown is still emitted.
        ShowAddresses(std::nullopt);
        return;
    }
    addressRead_.Run<std::optional<std::string>>(
        this, network_->PublicAddressJob(), [this](std::optional<std::string> address) { ShowAddresses(address); });
}

void PlayerNameWindow::ShowAddresses(const std::optional<std::string>& publicAddress) {
    const std::vector<NameWindowNetwork::ShownAddress> shown =
        network_ ? network_->OwnAddresses(publicAddress) : std::vector<NameWindowNetwork::ShownAddress>();
    // Entries beyond the six fields are dropped; fields without an entry are left blank, without a
    // hint.
    for (std::size_t i = 0; i < addressFields_.size(); ++i) {
        QLineEdit* field = addressFields_[i];
        field->clear();
        field->setToolTip(QString());
        if (i >= shown.size()) continue;
        field->setText(QString::fromStdString(shown[i].text));
        field->setCursorPosition(0);
        if (shown[i].loopHint) field->setToolTip(WordText(records_.words, "Loop"));
    }
    emit AddressesShown();
}

bool PlayerNameWindow::StartNetworkGame() {
    const bool server = server_->isChecked();
    const QString address = address_->text();
    const QString port = port_->text();
    if (server) {
        // Five digits may still name no port; 0 lets the system choose one.
        if (port.isEmpty() || port.toUInt() > 65535) {
            ShowError("Incorrect Port!", port_);
            return false;
        }
    } else {
        const std::optional<NameWindowNetwork::EntryFault> fault =
            network_ ? network_->CheckJoin(address, port) : std::nullopt;
        if (fault) {
            ShowError(fault->word, fault->inAddress ? address_ : port_);
            return false;
        }
        // Only a client's address is saved; the port below is saved in both roles.
        records_.settings.NetAddress = address.toStdString();
    }
    records_.settings.NetPort = port.toStdString();
    error_->clear();
    // Without an owner the checks are all OK can do, and nothing is started.
    if (!network_) return true;
    const QString failure = network_->Start(this, server, address, port);
    if (!failure.isEmpty()) {
        ShowErrorText(failure, port_);
        return false;
    }
    return true;
}

void PlayerNameWindow::OkClicked() {
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        ShowError("Incorrect name!", name_);
        return;
    }
    // Members skip the storable-name check and the second password; new players skip the
    // password-match check against the club line.
    const bool member = slot_ >= 1 && slot_ <= kClubMembers;
    // A name the club file cannot keep unchanged is refused here, before it reaches any file.
    if (!member && !CanStoreName(name.toStdString())) {
        ShowError(kNameNotStorable, name_);
        return;
    }
    records_.settings.PlayerName = name.toStdString();
    const std::string typed = password_->text().toStdString();
    // Two empty password fields count as equal.
    if (!member && password_->text() != passwordAgain_->text()) {
        ShowError("The passwords do not coincide!", passwordAgain_);
        return;
    }
    if (member && !PasswordMatches(memberLine_, typed)) {
        ShowError("The incorrect password!", password_);
        return;
    }
    // A failure here is reported as a name that cannot be stored, whatever its cause.
    const bool taken = changeName_ ? RenameCurrentPlayer(records_, name.toStdString(), typed)
                                   : StartClubSession(records_, slot_, name.toStdString(), typed);
    if (!taken) {
        ShowError(kNameNotStorable, name_);
        return;
    }
    error_->clear();
    if (networkGame_) {
        // The table opens when the wait window says so; the application then accepts this window.
        StartNetworkGame();
        return;
    }
    accept();
}

void ShowNameWindow(RecordsContext& records, int slot, const AuxLook& look, QWidget* parent,
                    std::function<void()> accepted, NameWindowNetwork* network) {
    // Always opened as a new player's or member's window, never as a rename.
    auto* window = new PlayerNameWindow(records, slot, look, parent, false, network);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window is the connection's context, so the callback is dropped together with the window
    // when it is deleted on close.
    if (accepted) QObject::connect(window, &QDialog::accepted, window, std::move(accepted));
    window->open();
}

}  // namespace kavra
