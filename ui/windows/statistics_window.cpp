/*
 * Lays out the note, one caption and value label per statistics row, and the like and Ok buttons,
 * then starts the figures job in reading_; ShowFigures fills the values when it returns. A like
 * press goes SendLike, then AskNick when the nick is still the incognito one, then PostLike.
 * PostLike runs the like job in voting_; on success it bumps the shown like count, shows the nick,
 * marks LikeSent and emits SettingsChanged so the settings get written. Escape closes the window
 * through accept.
 */
#include "ui/windows/statistics_window.h"

#include <QKeyEvent>

#include "records/field_checks.h"
#include "ui/jobs/background_job.h"

namespace kavra {

namespace {

constexpr int kClientWidth = 440;
constexpr int kPanelHeight = 340;
constexpr int kFirstRowY = 42;
constexpr int kRowStep = 24;
constexpr int kLabelRight = 270;
constexpr int kValueLeft = 282;
// A WorldNick equal to this makes a vote ask for a real nick first.
constexpr const char* kIncognito = "Incognito";

}  // namespace

StatisticsWindow::StatisticsWindow(const Words& words, Settings& settings, const StatisticsOwner& owner, int gameNumber,
                                   const AuxLook& look, QWidget* parent)
    : AuxWindow(look, {QStringLiteral("Stat"), WordText(words, "Statistics")}, kClientWidth, kPanelHeight, parent),
      words_(words),
      settings_(settings),
      owner_(owner) {
    setWindowTitle(WordText(words, "Statistics"));
    const std::string note = words.Word("This statistic is maintained since version 5.2");
    note_ = MakeLabel(QString::fromStdString(StatisticsNote(gameNumber, note)), QRect(10, 6, kClientWidth - 20, 24),
                      QColor(0, 0, 160), 15, true);
    note_->setAlignment(Qt::AlignCenter);
    // Row r sits at y = 42 + r * 24, so row 2 is at y = 90; its caption comes from
    // kStatisticsRowKeys at the same index.
    for (int row = 0; row < kStatisticsRows; ++row) {
        const int y = kFirstRowY + row * kRowStep;
        QLabel* label = MakeLabel(WordText(words, kStatisticsRowKeys[static_cast<std::size_t>(row)]) + ":",
                                  QRect(10, y, kLabelRight - 10, kRowStep), QColor(128, 0, 0), 14, true);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Value labels start empty; ShowFigures fills them once the job answers.
        values_[static_cast<std::size_t>(row)] = MakeLabel(
            QString(), QRect(kValueLeft, y, kClientWidth - kValueLeft - 10, kRowStep), QColor(0, 0, 128), 14, true);
    }

    like_ = MakeButton(WordText(words, "I like this game!"), QRect(20, kPanelHeight - 48, 260, 32));
    like_->setFont(LargeFont(18, true));
    like_->SetGrayDis(true);  // a vote already sent must read as unavailable
    connect(like_, &QPushButton::clicked, this, &StatisticsWindow::SendLike);
    auto* ok = MakeButton(WordText(words, "Ok"), QRect(300, kPanelHeight - 48, 120, 32));
    ok->SetIsFocused(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // A vote already kept in the settings leaves the button disabled from the start.
    like_->setEnabled(!settings_.LikeSent);
    reading_.Run<std::optional<StatisticsFigures>>(
        this, owner_.StatisticsJob(), [this](std::optional<StatisticsFigures> figures) { ShowFigures(figures); });
}

void StatisticsWindow::ShowFigures(const std::optional<StatisticsFigures>& figures) {
    if (figures) {
        const auto values = StatisticsRowValues(*figures);
        for (int row = 0; row < kStatisticsRows; ++row)
            values_[static_cast<std::size_t>(row)]->setText(
                QString::fromStdString(values[static_cast<std::size_t>(row)]));
        likes_ = figures->likes;
        figuresRead_ = true;
    } else {
        values_[0]->setText(WordText(words_, "No Connect"));
    }
    FitTextsToPlaces(this);
    emit FiguresShown();
}

void StatisticsWindow::SendLike() {
    // A press does nothing when the vote is already kept, a nick question is open, or a vote is on
    // its way.
    if (settings_.LikeSent || nickQuestion_ || voting_.Busy()) return;
    if (settings_.WorldNick == kIncognito) {
        AskNick();
        return;
    }
    PostLike();
}

void StatisticsWindow::AskNick() {
    // Asked without a nested event loop: the answer continues the vote.
    nickQuestion_ = new QInputDialog(this);
    // The dialog deletes itself when closed; both the accept and the reject handlers clear
    // nickQuestion_, so the pointer is not left dangling.
    nickQuestion_->setAttribute(Qt::WA_DeleteOnClose);
    nickQuestion_->setWindowTitle(WordText(words_, "Nick"));
    nickQuestion_->setLabelText(WordText(words_, "Nick") + ":");
    nickQuestion_->setInputMode(QInputDialog::TextInput);
    connect(nickQuestion_, &QInputDialog::textValueSelected, this, [this](const QString& text) {
        nickQuestion_ = nullptr;
        // The answer is trimmed before the check, so " Ann " is checked and kept as "Ann".
        const std::string nick = text.trimmed().toStdString();
        // The question repeats until the nick passes.
        if (CheckPassportField(nick, PassportField::Nick) == kFieldInvalid) {
            AskNick();
            return;
        }
        // The nick is kept before the vote goes out; LikeSent is set only once the service takes
        // the vote.
        settings_.WorldNick = nick;
        PostLike();
    });
    connect(nickQuestion_, &QInputDialog::rejected, this, [this] { nickQuestion_ = nullptr; });
    nickQuestion_->open();
}

void StatisticsWindow::PostLike() {
    voting_.Run<bool>(this, owner_.LikeJob(settings_.WorldNick), [this](bool taken) {
        if (taken) {
            like_->setEnabled(false);
            // The count moves on only from figures actually read: 41 read shows 42, while an
            // unread count is not guessed.
            if (figuresRead_) values_[2]->setText(QString::number(++likes_));
            values_[3]->setText(QString::fromStdString(settings_.WorldNick));
            settings_.LikeSent = true;
            emit SettingsChanged();
        }
        // LikeAnswered is emitted whether or not the service took the vote.
        emit LikeAnswered(taken);
    });
}

void StatisticsWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes through accept rather than reject.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    AuxWindow::keyPressEvent(event);
}

}  // namespace kavra
