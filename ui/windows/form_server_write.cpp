/*
 * Shows the player's score for the world top ten beside their passport (face, flag, nick and
 * city), and sends the result through the service's functions. Send is enabled only while the
 * passport's nick and city pass their checks. After the player's own passport visit, Send also
 * needs that no place has come back yet. On the first showing, a nick still set to "Incognito"
 * makes the passport open by itself once the window is up. The passport callbacks hold the window
 * through a QPointer and do nothing once it is gone; the send job runs in the `sending_` slot, and
 * SendAnswered follows each answer.
 */
#include "ui/windows/form_server_write.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "records/field_checks.h"
#include "ui/render/flags_faces.h"
#include "ui/render/placed_text.h"
#include "ui/render/window_design.h"

namespace kavra {

namespace {

constexpr int kClientWidth = 380;
constexpr int kPanelHeight = 190;
constexpr int kPassportTop = 14;
constexpr int kScoreTop = 56;
constexpr int kPlaceTop = 86;
// 190 - 46 = 144: the 34-pixel buttons end 12 pixels above the panel's bottom.
constexpr int kButtonTop = kPanelHeight - 46;
constexpr const char* kIncognito = "Incognito";

// Russian letters count as valid here; only the check after the player's own passport visit asks
// for a strictly Latin nick.
bool Passes(int check) { return check == kFieldValid || check == kFieldValidRussian; }

}  // namespace

WorldResultWindow::WorldResultWindow(const Words& words, const Settings& settings, WorldResultService service,
                                     int score, const AuxLook& look, QWidget* parent)
    : AuxWindow(look, {QStringLiteral("ServerW"), WordText(words, "World Top Ten")}, kClientWidth, kPanelHeight,
                parent),
      words_(words),
      settings_(settings),
      service_(std::move(service)),
      score_(score) {
    setWindowTitle(WordText(words, "World Top Ten"));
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
    // The first state of Send comes from the saved passport alone, accepting Latin or Russian text
    // in both fields.
    send_->setEnabled(Passes(CheckPassportField(settings_.WorldNick, PassportField::Nick)) &&
                      Passes(CheckPassportField(settings_.WorldCity, PassportField::City)));
}

void WorldResultWindow::showEvent(QShowEvent* event) {
    AuxWindow::showEvent(event);
    // showEvent runs on every showing; the passport is offered on the first one only.
    if (shownOnce_) return;
    shownOnce_ = true;
    // A player who never filled in the passport is asked to before anything else; the window is
    // up first so the passport opens over it.
    if (settings_.WorldNick == kIncognito) {
        QPointer<WorldResultWindow> self(this);
        // A zero-delay timer lets the showing finish first; the QPointer drops the call if the
        // window is deleted before the timer fires.
        QTimer::singleShot(0, this, [self] {
            if (self) self->OpenPassport(true);
        });
    }
}

void WorldResultWindow::OpenPassport(bool byItself) {
    if (!service_.openPassport) return;
    // The mark sticks: once the passport has opened by itself, later visits do not clear it.
    passportOpenedByItself_ = passportOpenedByItself_ || byItself;
    QPointer<WorldResultWindow> self(this);
    service_.openPassport(this, [self, byItself] {
        if (!self) return;
        // After the player's own visit to the passport the result may only go out under a nick of
        // Latin letters; the visit at opening keeps what was worked out before.
        if (!byItself) {
            self->send_->setEnabled(CheckPassportField(self->settings_.WorldNick, PassportField::Nick) == kFieldValid &&
                                    Passes(CheckPassportField(self->settings_.WorldCity, PassportField::City)) &&
                                    self->place_ == 0);
        }
        self->update();
    });
}

void WorldResultWindow::Send() {
    // A disabled button, or a job still in the slot, returns here, so one press never makes a
    // second request.
    if (!send_->isEnabled() || sending_.Busy()) return;
    // Handles both outcomes. No place means failure, with a notice when a message service exists.
    // A place is stored, Send turns off and the place line gets painted. SendAnswered is emitted
    // either way.
    const auto answered = [this](std::optional<int> place) {
        if (!place) {
            if (service_.messages) {
                service_.messages->Show(this, MessageKind::Notice, WordText(words_, "World Top Ten"),
                                        WordText(words_, "Unable to write the result of the game!"), {});
            }
        } else {
            place_ = *place;
            send_->setEnabled(false);
            update();
        }
        emit SendAnswered();
    };
    if (!service_.send) {
        // Without a send function the attempt counts as failed at once, with the same notice and
        // signal.
        answered(std::nullopt);
        return;
    }
    sending_.Run<std::optional<int>>(this, service_.send(score_), answered);
}

void WorldResultWindow::paintEvent(QPaintEvent* event) {
    AuxWindow::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const int top = PanelTop();
    // Face and flag are centred on the passport row: its top plus 12 of a 24-pixel row.
    const int middle = top + kPassportTop + 12;
    // An empty sex falls back to the face 'W'; otherwise only the first character picks the face.
    DrawFace(settings_.WorldSex.empty() ? 'W' : settings_.WorldSex[0], painter, QPoint(20, middle - kFaceSize / 2));
    DrawFlag(settings_.WorldCountry, painter, QPoint(42, middle - kFlagHeight / 2));
    painter.setFont(SmallFont(17, true));
    painter.setPen(Ink(QColor(0, 0, 128)));
    const QString passport = QString::fromStdString(settings_.WorldNick) + QStringLiteral(", ") +
                             QString::fromStdString(settings_.WorldCity);
    painter.drawText(QRect(64, top + kPassportTop, kClientWidth - 76, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(painter.font()).elidedText(passport, Qt::ElideRight, kClientWidth - 76));
    painter.setFont(SmallFont(20, true));
    painter.setPen(Ink(QColor(128, 0, 0)));
    DrawPlacedText(painter, QRect(0, top + kScoreTop, kClientWidth, 28), Qt::AlignCenter,
                   WordText(words_, "Your score") + QStringLiteral(":") + QString::number(score_));
    // place_ stays 0 until a send succeeds, so the place line appears only after one.
    if (place_ > 0) {
        painter.setPen(Ink(QColor(0, 110, 0)));
        DrawPlacedText(painter, QRect(0, top + kPlaceTop, kClientWidth, 28), Qt::AlignCenter,
                       WordText(words_, "Your place") + QStringLiteral(":") + QString::number(place_));
    }
}

}  // namespace kavra
