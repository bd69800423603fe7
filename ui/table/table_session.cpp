#include "ui/table/table_session.h"

#include <QDir>
#include <QScreen>
#include <QTimer>

#include "records/club.h"
#include "records/records_context.h"
#include "records/records_ui.h"
#include "ui/layout/window_layout.h"
#include "ui/media/background_song.h"
#include "ui/media/sound_effects.h"

namespace kavra {
TableSession::TableSession(RecordsContext& records, SoundEffects& effects, BackgroundSong* song, QWidget* parent)
    : QObject(parent), records_(records), effects_(effects), song_(song), clock_() {
    game_.word = [this](std::string_view english) { return WordOf(english); };
    pictures_.appFolder = QString::fromStdString(records_.AppFolder());
    pictures_.showMissingLibrary = [this](const QString& file) {
        records_.ui.ShowError(WordOf("Can`t find the file") + " " + file.toStdString());
    };
    pictures_.showMissingFaceSet = [this](int set, const QString& file, bool damaged) {
        records_.ui.ShowError(
            MissingFaceSetText([this](std::string_view english) { return WordOf(english); }, set, file, damaged));
    };
    view_ = new TableView(game_, records_.settings, pictures_, &effects_, parent);
    view_->setObjectName(QStringLiteral("TableView"));
    view_->hide();
    loop_ = std::make_unique<DriverLoop>(driver_, *view_);
    game_.observer = view_;
    game_.runner = loop_.get();
    effects_.soundOn = [this] { return records_.settings.SoundOn; };
    connect(view_, &TableView::SendButtonKeyTyped, loop_.get(), &DriverLoop::SendButtonKey);
    connect(view_, &TableView::HandSetUpShown, this, [this] {
        if (song_ && records_.settings.MusicOn) song_->Song(false);
        // The set-up of a hand is drawn by the frames of the step that is still running; the
        // recording begins once they are on the table, so that its first picture is this hand's
        // and not the last one of the hand (or the table) before.
        QTimer::singleShot(0, this, [this] {
            if (running_ && recorder_->enabled()) recorder_->StartRecording();
        });
    });
    window_ = parent;
    recorder_ = std::make_unique<GifRecorder>();
    recorder_->enabled = [this] {
        return records_.settings.SaveGamesAsGif && GifRecordingOffered(records_.settings.WindowSize);
    };
    recorder_->frameDelayMs = [this] { return records_.settings.GifFrameDelay; };
    recorder_->capture = [this] { return CaptureForGif(); };
    recorder_->showNotice = [this](bool on) {
        if (running_) view_->ShowGifNotice(on);
    };
    recorder_->folder = QDir(pictures_.appFolder).filePath(QStringLiteral("GIFGame"));
    connect(view_, &TableView::HandEndShown, recorder_.get(), &GifRecorder::FinishRecording);
    // A recording that cannot be written costs the player nothing but that file: no box mid-game.
    connect(recorder_.get(), &GifRecorder::Written, this, [](const QString& path, bool ok, const QString& error) {
        if (!ok) qWarning("GIF not written: %s: %s", qPrintable(path), qPrintable(error));
    });
}

TableSession::~TableSession() {
    if (game_.observer == view_) game_.observer = nullptr;
    if (game_.runner == loop_.get()) game_.runner = nullptr;
}

std::string TableSession::WordOf(std::string_view english) const { return records_.words.Word(english); }

QImage TableSession::CaptureForGif() const {
    QWidget* window = window_ ? window_ : view_;
    if (records_.settings.GifCaptureScope == 2) {
        // The screen under the window, frame and whatever lies on top included; a platform that
        // cannot read the screen gives the client area instead.
        if (QScreen* screen = window->screen()) {
            const QRect outer = window->window()->frameGeometry();
            const QImage shot =
                screen->grabWindow(0, outer.left(), outer.top(), outer.width(), outer.height()).toImage();
            if (!shot.isNull()) return shot;
        }
    }
    return window->grab().toImage();
}

void TableSession::ApplyWindowSize(const LayoutValues& layout) { view_->ApplyWindowSize(layout); }

void TableSession::StartSession(TableStart start) {
    const CurrentPlayer& player = records_.club.player;
    long long deals = 0;
    long long points = 0;
    try {
        deals = std::stoll(player.DealsAtStart);
        points = std::stoll(player.PointsAtStart);
    } catch (const std::exception&) {
        // A member line that does not read as numbers starts from nothing rather than failing.
    }
    game_.player = {player.Name, static_cast<std::int32_t>(deals), static_cast<std::int32_t>(points)};
    game_.settings.openCardsAtEnd = records_.settings.OpenCardsAtEnd;
    running_ = true;
    view_->ApplyWindowColour();
    view_->show();
    view_->raise();
    view_->PrepareTable();
    if (start != TableStart::kFirstDealApplied) driver_.StartSession();
}

void TableSession::AbandonSession() {
    if (recorder_->Recording()) recorder_->FinishRecording();
    loop_->Stop();
    view_->HideTableControls();
    game_.table.TableActive = false;
    running_ = false;
    view_->hide();
}

void TableSession::PlayerRenamed() {
    const std::string& name = records_.club.player.Name;
    game_.player.name = name;
    game_.table.SeatName[kOwnSeat] = name;
    if (!running_) return;
    view_->ShowLiveTable();
    view_->SaySeat(kOwnSeat, QString::fromStdString(name), 'y');
}

void TableSession::ShowSessionEnding() {
    loop_->Stop();
    view_->HideTableControls();
    view_->ShowWaitNotice(true);
}

void TableSession::CloseSession() {
    running_ = false;
    view_->hide();
    if (song_ && records_.settings.MusicOn) song_->Song(true);
    emit SessionFinished();
}

}  // namespace kavra
