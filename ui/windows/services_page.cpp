/*
 * Builds the page's heading, address field, hint, "Use" button and status line, then either
 * freezes them on the environment's address or wires the button and the Enter key to UseClicked.
 * UseClicked checks the typed address, writes the checked form back into the field, and hands it
 * to setup_.use with a callback that re-enables the button and reports whether the directory
 * answered. busy_ keeps a second request from starting while one is still out.
 */
#include "ui/windows/services_page.h"

#include <QPointer>

#include "records/services_address.h"
#include "ui/windows/aux_window.h"

namespace kavra {

namespace {

constexpr int kLeft = 16;
constexpr int kWidth = 600;

}  // namespace

ServicesPage::ServicesPage(const Words& words, const AuxWindow& window, ServicesPageSetup setup, QWidget* parent)
    : QWidget(parent), words_(words), setup_(std::move(setup)) {
    auto* heading = new QLabel(Word("Address of the community's services:"), this);
    heading->setGeometry(kLeft, 40, kWidth, 26);
    heading->setFont(window.SmallFont(14, true));
    heading->setWordWrap(true);
    address_ = new QLineEdit(this);
    address_->setGeometry(kLeft, 72, kWidth, 26);
    address_->setFont(window.SmallFont(14));
    address_->setMaxLength(static_cast<int>(kServicesAddressLength));
    auto* hint = new QLabel(Word("Empty: the services built into the game."), this);
    hint->setGeometry(kLeft, 102, kWidth, 24);
    hint->setFont(window.SmallFont(12));
    hint->setWordWrap(true);
    use_ = new CardsButton(this);
    use_->setGeometry(kLeft, 136, 200, 32);
    use_->setText(Word("Use"));
    use_->SetColorSB(DRed);
    use_->SetFontColor(Qt::white);
    use_->SetColorMouse(Qt::yellow);
    use_->SetNata(window.Look().newButtons);
    use_->SetGrayDis(true);
    use_->setFont(window.LargeFont(16, true));
    status_ = new QLabel(this);
    status_->setGeometry(kLeft, 180, kWidth, 48);
    status_->setFont(window.SmallFont(14, true));
    status_->setWordWrap(true);

    // With an environment address the field is read-only, the button is disabled and no signal is
    // connected, so the player's own choice is never shown or used.
    if (!setup_.fromEnvironment.empty()) {
        address_->setText(QString::fromStdString(setup_.fromEnvironment));
        address_->setReadOnly(true);
        use_->setEnabled(false);
        status_->setText(Word("Set by KAVRA_DIRECTORY, which wins."));
        return;
    }
    address_->setText(QString::fromStdString(setup_.chosen));
    connect(use_, &QPushButton::clicked, this, &ServicesPage::UseClicked);
    connect(address_, &QLineEdit::returnPressed, this, &ServicesPage::UseClicked);
}

QString ServicesPage::Word(const char* key) const { return WordText(words_, key); }

void ServicesPage::UseClicked() {
    // A click does nothing while a request is in flight, when no use callback was given, or when
    // the environment decides.
    if (busy_ || !setup_.use || !setup_.fromEnvironment.empty()) return;
    const auto checked = CheckServicesAddress(address_->text().toStdString());
    if (!checked) {
        status_->setText(Word("The address must begin with http:// or https://"));
        return;
    }
    // The field shows the checked form of the address, which may differ from what was typed.
    address_->setText(QString::fromStdString(*checked));
    busy_ = true;
    use_->setEnabled(false);
    status_->clear();
    // The answer can arrive after the page is deleted; the QPointer is then null and the callback
    // touches nothing.
    const QPointer<ServicesPage> self(this);
    setup_.use(*checked, [self](bool answered) {
        if (!self) return;
        self->busy_ = false;
        self->use_->setEnabled(true);
        self->status_->setText(self->Word(answered ? "The services answer." : "No Connect"));
    });
}

}  // namespace kavra
