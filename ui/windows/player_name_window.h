// The name and password window that identifies the local player.
#pragma once

#include <QLineEdit>
#include <QRadioButton>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/records_context.h"
#include "ui/jobs/job_slot.h"
#include "ui/windows/aux_window.h"

namespace kavra {

// A name longer than the club's name columns could not be stored.
inline constexpr int kNameMaxLength = static_cast<int>(kNameLength);
inline constexpr int kNetworkNameMaxLength = 4;

// What the name window asks of its owner in a network game: the checks of a client's entries, the
// machine's addresses to show, and the start of the connection. The owner knows the network; the
// window only collects and shows the entries.
class NameWindowNetwork {
public:
    virtual ~NameWindowNetwork() = default;

    // The first fault of a client's address and port: the words key of the status line and
    // whether it lies in the address (else in the port). Nothing when both are good.
    struct EntryFault {
        std::string word;
        bool inAddress = false;
    };
    virtual std::optional<EntryFault> CheckJoin(const QString& address, const QString& port) const = 0;
    // One address field: its text, and whether it carries the hint "Loop".
    struct ShownAddress {
        std::string text;
        bool loopHint = false;
    };
    // What fills the six address fields, given the public address (nothing when it could not be read).
    virtual std::vector<ShownAddress> OwnAddresses(const std::optional<std::string>& publicAddress) const = 0;
    // The job that reads the address-echo page: the address, or nothing when it could not be read.
    virtual Job<std::optional<std::string>> PublicAddressJob() = 0;
    // Runs on OK once the name, password, address and port are good: opens the socket and the
    // wait window and returns an empty text, or a text for the status line (a port already in
    // use); the window then stays open, and the owner accepts it when the table opens.
    virtual QString Start(QDialog* nameWindow, bool server, const QString& address, const QString& port) = 0;
};

class PlayerNameWindow : public AuxWindow {
    Q_OBJECT

public:
    // `slot` 1..5 for a club member, 6 for a new player. With `changeName` the window asks as for a
    // new player and only replaces the current player's name and password; the session goes on.
    // In a network game `network` is the way to the other copies; without it OK checks the entries
    // it can and starts nothing.
    PlayerNameWindow(RecordsContext& records, int slot, const AuxLook& look, QWidget* parent = nullptr,
                     bool changeName = false, NameWindowNetwork* network = nullptr);

    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* PasswordEdit() const { return password_; }
    QLineEdit* PasswordAgainEdit() const { return passwordAgain_; }
    QLabel* ErrorLabel() const { return error_; }
    CardsButton* OkButton() const { return ok_; }

    // The network controls; null outside a network game.
    QRadioButton* ServerChoice() const { return server_; }
    QRadioButton* ClientChoice() const { return client_; }
    QLineEdit* AddressEdit() const { return address_; }
    QLineEdit* PortEdit() const { return port_; }
    CardsButton* AddressesButton() const { return addressesButton_; }
    const std::array<QLineEdit*, 6>& AddressFields() const { return addressFields_; }
    // "To receive the IP-addresses": fills the address fields once the public address has been
    // read; a press while it is being read does nothing.
    void ShowOwnAddresses();
    // A text for the status line, from the application (a connection that failed to start).
    void ShowStatus(const QString& text);

    // The OK button's work: checks the entry, shows an error inside the window or sets the current
    // player and closes with OK.
    void OkClicked();

signals:
    void AddressesShown();

private:
    void ShowAddresses(const std::optional<std::string>& publicAddress);
    void ShowError(std::string_view word, QLineEdit* focus);
    void ShowErrorText(const QString& text, QLineEdit* focus);
    void BuildNetworkControls(int top);
    void ChooseServer(bool server);
    void AddressEdited(const QString& text);
    void PortEdited(const QString& text);
    // The network part of OK; false when a check failed or the connection did not start.
    bool StartNetworkGame();

    RecordsContext& records_;
    int slot_;
    bool changeName_ = false;
    std::string memberLine_;
    QLineEdit* name_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* passwordAgain_ = nullptr;
    QLabel* error_ = nullptr;
    CardsButton* ok_ = nullptr;
    QRect errorBox_;

    NameWindowNetwork* network_ = nullptr;
    bool networkGame_ = false;
    QRadioButton* server_ = nullptr;
    QRadioButton* client_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* port_ = nullptr;
    QString lastPort_;
    CardsButton* addressesButton_ = nullptr;
    std::array<QLineEdit*, 6> addressFields_{};
    JobSlot addressRead_;
};

// ShowNameWindow: opens the window modally over `parent` and returns at once; `accepted` runs when
// it ends with OK.
void ShowNameWindow(RecordsContext& records, int slot, const AuxLook& look, QWidget* parent,
                    std::function<void()> accepted, NameWindowNetwork* network = nullptr);

}  // namespace kavra
