/*
 * Shows a finished game's score and sends it for a world top ten place under the player's world
 * passport. The nick field checks each typed character and each edit; its lamp shows the check,
 * and only a passing nick is stored in the settings. Send is enabled only while the stored nick
 * and city pass and no place has come back; a place returned by the job turns Send off for good.
 * On its first show, a player still named "Incognito" gets the passport opened over the window,
 * and closing the passport refreshes the nick field and lamp. The paint shows the face, flag,
 * city, score and any place.
 */
#include "ui/windows/world_result_window.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "records/field_checks.h"
#include "ui/jobs/background_job.h"
#include "ui/render/flags_faces.h"
#include "ui/render/pictures.h"
#include "ui/render/placed_text.h"
#include "ui/render/window_design.h"
#include "ui/windows/country_lists.h"
#include "ui/windows/passport_window.h"

namespace kavra {

namespace {

constexpr int kClientWidth = 380;
constexpr int kPanelHeight = 214;
constexpr int kWhoseTop = 8;
constexpr int kPassportTop = 38;
constexpr int kNickLeft = 64;
constexpr int kNickWidth = 130;
constexpr int kFieldHeight = 26;
constexpr int kScoreTop = 80;
constexpr int kPlaceTop = 110;
constexpr int kButtonTop = kPanelHeight - 46;
// The stored nick of a player who has never filled in the passport.
constexpr const char* kIncognito = "Incognito";

// A field passes when it is valid or valid as Russian.
bool Passes(int check) { return check == kFieldValid || check == kFieldValidRussian; }

}  // namespace

WorldResultWindow::WorldResultWindow(const Words& words, Settings& settings, WorldResultOwner& owner, int score,
                                     const QString& player, const AuxLook& look, QWidget* parent)
    : AuxWindow(look, {QStringLiteral("ServerW"), WordText(words, "World Top Ten")}, kClientWidth, kPanelHeight,
                parent),
      words_(words),
      settings_(settings),
      owner_(owner),
      score_(score),
      player_(player) {
    setWindowTitle(WordText(words, "World Top Ten"));
    nick_ = new QLineEdit(Panel());
    nick_->setObjectName(QStringLiteral("worldNick"));
    nick_->setGeometry(kNickLeft, kPassportTop, kNickWidth, kFieldHeight);
    nick_->setFont(SmallFont(16, true));
    nick_->setMaxLength(kNickLength);
    nick_->setToolTip(WordText(words, "Nick"));
    // The lambda answers true for a typed character that the passport check calls invalid.
    nick_->setValidator(new TypedCharacters(
        [](const std::string& c) { return CheckPassportField(c, PassportField::TypedCharacter) == kFieldInvalid; },
        nick_));
    nick_->setText(QString::fromStdString(settings_.WorldNick));
    nickLamp_ = new QLabel(Panel());
    nickLamp_->setGeometry(kNickLeft + kNickWidth + 4, kPassportTop + 1, 24, 24);
    // The first lamp reflects the stored nick, which is also the field's starting text.
    nickLamp_->setPixmap(QPixmap::fromImage(
        Picture(PassportWindow::LampName(CheckPassportField(settings_.WorldNick, PassportField::Nick)))));
    connect(nick_, &QLineEdit::textEdited, this, &WorldResultWindow::NickEdited);
    send_ = MakeButton(WordText(words, "Send"), QRect(12, kButtonTop, 110, 34));
    passport_ = MakeButton(WordText(words, "Passport"), QRect(130, kButtonTop, 120, 34));
    close_ = MakeButton(WordText(words, "Close"), QRect(258, kButtonTop, 110, 34));
    for (auto* button : {send_, passport_, close_}) button->setFont(LargeFont(18, true));
    send_->SetIsFocused(true);
    // A sent result cannot go out again; the button says so with grey letters.
    send_->SetGrayDis(true);
    connect(send_, &QPushButton::clicked, this, &WorldResultWindow::Send);
    connect(passport_, &QPushButton::clicked, this, [this] { OpenPassport(false); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // Here a nick that is valid as Russian is enough; after any change EnableSendAfterChange wants
    // a fully valid nick.
    send_->setEnabled(Passes(CheckPassportField(settings_.WorldNick, PassportField::Nick)) &&
                      Passes(CheckPassportField(settings_.WorldCity, PassportField::City)));
}

void WorldResultWindow::NickEdited(const QString& text) {
    const int check = CheckPassportField(text.toStdString(), PassportField::Nick);
    nickLamp_->setPixmap(QPixmap::fromImage(Picture(PassportWindow::LampName(check))));
    // As in the passport: a nick is kept only while it is valid.
    if (Passes(check)) settings_.WorldNick = text.left(kNickLength).toStdString();
    EnableSendAfterChange();
    // The typed text must itself be fully valid: an entry that is valid only as Russian is stored
    // but leaves Send off.
    send_->setEnabled(send_->isEnabled() && check == kFieldValid);
}

void WorldResultWindow::EnableSendAfterChange() {
    // place_ == 0 keeps Send off once a result has been placed.
    send_->setEnabled(CheckPassportField(settings_.WorldNick, PassportField::Nick) == kFieldValid &&
                      Passes(CheckPassportField(settings_.WorldCity, PassportField::City)) && place_ == 0);
}

void WorldResultWindow::showEvent(QShowEvent* event) {
    AuxWindow::showEvent(event);
    // The passport check runs on the first show only, not when the window is shown again.
    if (shownOnce_) return;
    shownOnce_ = true;
    // A player who never filled in the passport is asked to before anything else; the window is
    // up first so the passport opens over it.
    if (settings_.WorldNick == kIncognito) {
        QPointer<WorldResultWindow> self(this);
        // The zero-delay timer waits for the event loop, so the window is on screen first; the
        // QPointer drops the call if the window is gone by then.
        QTimer::singleShot(0, this, [self] {
            if (self) self->OpenPassport(true);
        });
    }
}

void WorldResultWindow::OpenPassport(bool byItself) {
    // Once the passport has opened by itself, the flag stays set.
    passportOpenedByItself_ = passportOpenedByItself_ || byItself;
    QPointer<WorldResultWindow> self(this);
    owner_.OpenPassportOver(this, [self, byItself] {
        if (!self) return;
        // The visit at opening keeps what was worked out before.
        if (!byItself) self->EnableSendAfterChange();
        self->nick_->setText(QString::fromStdString(self->settings_.WorldNick));
        self->nickLamp_->setPixmap(QPixmap::fromImage(Picture(
            PassportWindow::LampName(CheckPassportField(self->settings_.WorldNick, PassportField::Nick)))));
        self->update();
    });
}

void WorldResultWindow::Send() {
    // A disabled button or a send already under way makes this do nothing, so a result goes out
    // once.
    if (!send_->isEnabled() || sending_.Busy()) return;
    const auto answered = [this](std::optional<int> place) {
        // A failed send leaves place_ at 0 and Send enabled, so the player can try again.
        if (!place) {
            owner_.Messages().Show(this, MessageKind::Notice, WordText(words_, "World Top Ten"),
                                   WordText(words_, "Unable to write the result of the game!"), {});
        } else {
            place_ = *place;
            send_->setEnabled(false);
            update();
        }
        emit SendAnswered();
    };
    // The owner makes the job here; `answered` gets its result, and SendAnswered is emitted
    // whether the send succeeded or failed.
    sending_.Run<std::optional<int>>(this, owner_.SendResultJob(score_), answered);
}

void WorldResultWindow::paintEvent(QPaintEvent* event) {
    AuxWindow::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const int top = PanelTop();
    if (!player_.isEmpty()) {
        painter.setFont(SmallFont(16, true));
        painter.setPen(Ink(QColor(0, 0, 128)));
        const QString whose = WordText(words_, "The result of %1").arg(player_);
        DrawPlacedText(painter, QRect(0, top + kWhoseTop, kClientWidth, 24), Qt::AlignCenter,
                       QFontMetrics(painter.font()).elidedText(whose, Qt::ElideRight, kClientWidth - 20));
    }
    // With the field at 38 and 26 high, the middle is top + 51; the face and flag are centred on
    // it.
    const int middle = top + kPassportTop + kFieldHeight / 2;
    // A settings entry with no sex letter draws the 'W' face.
    DrawFace(settings_.WorldSex.empty() ? 'W' : settings_.WorldSex[0], painter, QPoint(20, middle - kFaceSize / 2));
    DrawFlag(settings_.WorldCountry, painter, QPoint(42, middle - kFlagHeight / 2));
    painter.setFont(SmallFont(17, true));
    painter.setPen(Ink(QColor(0, 0, 128)));
    // The city starts at 64 + 130 + 32 = 226, past the lamp that ends at 222.
    const int cityLeft = kNickLeft + kNickWidth + 32;
    painter.drawText(QRect(cityLeft, top + kPassportTop, kClientWidth - cityLeft - 8, kFieldHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(painter.font())
                         .elidedText(QString::fromStdString(settings_.WorldCity), Qt::ElideRight,
                                     kClientWidth - cityLeft - 8));
    painter.setFont(SmallFont(20, true));
    painter.setPen(Ink(QColor(128, 0, 0)));
    DrawPlacedText(painter, QRect(0, top + kScoreTop, kClientWidth, 28), Qt::AlignCenter,
                   WordText(words_, "Your score") + QStringLiteral(": ") + QString::number(score_));
    // The place is drawn only after a send came back with a place above zero.
    if (place_ > 0) {
        painter.setPen(Ink(QColor(0, 110, 0)));
        DrawPlacedText(painter, QRect(0, top + kPlaceTop, kClientWidth, 28), Qt::AlignCenter,
                       WordText(words_, "Your place") + QStringLiteral(": ") + QString::number(place_));
    }
}

}  // namespace kavra
