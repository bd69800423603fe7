/*
 * Keeps the menu's news and chat notices: two small state files in the parent folder, a picture
 * with two siren labels, and background checks that compare the server's latest numbers with the
 * stored ones. NewsChat owns a NewsChatIcon, listens to its click signals and draws it through
 * Redraw only while the menu is shown, after MenuBuilt has placed it. Tick, driven by pollTimer_,
 * starts news checks every 3rd tick and chat checks every 90th. Each check runs an owner-made job
 * through RunInBackground and sets news_ or chat_ in its callback on the UI thread. newsRunning_
 * and chatRunning_ keep at most one check of each kind on its way.
 */
#include "ui/extras/news_chat.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "records/codec1251.h"
#include "records/field_checks.h"
#include "records/file_system.h"
#include "ui/jobs/background_job.h"
#include "ui/render/pictures.h"

namespace kavra {

namespace {

QString FilePath(const QString& folder, const char* name) { return QDir(folder).filePath(QLatin1String(name)); }

std::optional<QStringList> ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Small files only: anything larger is not ours.
    const QByteArray bytes = file.read(4096);
    // Latin-1 decoding keeps every byte as one character, and trimming removes the CR of CR LF
    // lines.
    QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    for (QString& line : lines) line = line.trimmed();
    return lines;
}

// Written to a temporary file and renamed over the old one, so a crash never leaves half a file;
// the game's start removes a temporary file a kill left behind.
bool WriteLines(const QString& path, const QStringList& lines) {
    // Every line is written with CR LF; the files only hold numbers and "0" or "1".
    std::string contents;
    for (const QString& line : lines) contents += line.toLatin1().toStdString() + "\r\n";
    LocalFileSystem files;
    return files.ReplaceFile(QDir::toNativeSeparators(path).toStdString(), contents);
}

// Only a whole integer counts: "12" gives 12, while "12a" or an empty line give nothing.
std::optional<int> NumberOf(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// A frame of a siren that is off: its colours drained, so only the lit one draws the eye.
QPixmap DarkSiren(const QImage& frame) {
    // A pixel of grey 200 becomes 150; alpha is kept, so transparent parts stay transparent.
    QImage grey = frame.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int v = qGray(line[x]) * 3 / 4;
            line[x] = qRgba(v, v, v, qAlpha(line[x]));
        }
    }
    return QPixmap::fromImage(grey);
}

}  // namespace

// A missing file, an empty one or a first line that is not a number all give 0.
int ReadLastNewsRead(const QString& parentFolder) {
    const auto lines = ReadLines(FilePath(parentFolder, kNewsFileName));
    if (!lines || lines->isEmpty()) return 0;
    return NumberOf(lines->front()).value_or(0);
}

bool SaveLastNewsRead(const QString& parentFolder, int number) {
    return WriteLines(FilePath(parentFolder, kNewsFileName), {QString::number(number)});
}

ChatOptions LoadChatOptions(const QString& parentFolder) {
    const QString path = FilePath(parentFolder, kChatFileName);
    ChatOptions options;
    const auto lines = ReadLines(path);
    // A missing file is written with the defaults at once, so later reads find it.
    if (!lines) {
        SaveChatOptions(parentFolder, options);
        return options;
    }
    // A line is read only if present; a non-numeric first line keeps the default lastSeen, and
    // only the exact text "1" turns a flag on.
    if (lines->size() > 0) options.lastSeen = NumberOf(lines->at(0)).value_or(options.lastSeen);
    if (lines->size() > 1) options.lastAtBottom = lines->at(1) == QLatin1String("1");
    if (lines->size() > 2) options.openOnNew = lines->at(2) == QLatin1String("1");
    return options;
}

bool SaveChatOptions(const QString& parentFolder, const ChatOptions& options) {
    return WriteLines(
        FilePath(parentFolder, kChatFileName),
        {QString::number(options.lastSeen), options.lastAtBottom ? QStringLiteral("1") : QStringLiteral("0"),
         options.openOnNew ? QStringLiteral("1") : QStringLiteral("0")});
}

QString ChatLineToSend(const QString& text) {
    // The text is cut before encoding, and the cut counts UTF-16 units.
    const QString cut = text.left(kChatLineLength);
    // Per character, so that one character without a Windows-1251 form, also outside the basic
    // plane, becomes exactly one "_".
    std::string bytes;
    for (const uint code : cut.toUcs4()) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        const auto encoded = Utf8To1251Exactly(one.toStdString());
        // A character is kept only when it encodes to exactly one byte; anything else becomes "_".
        bytes += encoded && encoded->size() == 1 ? *encoded : std::string("_");
    }
    // The bytes then go through ReplaceDisallowed and come back as UTF-8 text.
    return QString::fromStdString(Cp1251ToUtf8(ReplaceDisallowed(bytes)));
}

// The product name goes through the same filter and the same length cut as the time and date.
QString ChatDateText(const QDateTime& now, const QString& productName) {
    return ChatLineToSend(now.toString(QStringLiteral("HH.mm")) + QLatin1Char('_') +
                          now.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('_') + productName);
}

// --- The menu picture --------------------------------------------------------------------------

NewsChatIcon::NewsChatIcon(QWidget* menu) : menu_(menu), picture_(new QLabel(menu)) {
    // Picture and sirens stay hidden until Draw shows them.
    picture_->hide();
    const char* names[2] = {"GSirenaB", "GSirenaR"};
    for (std::size_t i = 0; i < 2; ++i) {
        sirens_[i] = new QLabel(menu);
        sirens_[i]->hide();
        sirens_[i]->setFixedSize(kSirenWidth, kSirenHeight);
        sirens_[i]->setCursor(Qt::PointingHandCursor);
        // The icon filters the sirens' events, so their clicks reach eventFilter.
        sirens_[i]->installEventFilter(this);
        movies_[i] = std::make_unique<QMovie>(QStringLiteral(":/") + QLatin1String(names[i]));
        // Caching every frame lets Draw jump back to frame 0 of a stopped movie.
        movies_[i]->setCacheMode(QMovie::CacheAll);
    }
}

NewsChatIcon::~NewsChatIcon() = default;

// A small window never counts as showing the picture, whatever the label's own visibility.
bool NewsChatIcon::PictureShown() const { return large_ && picture_->isVisible(); }

bool NewsChatIcon::Animating(int which) const {
    const auto& movie = movies_[static_cast<std::size_t>(which)];
    return movie->state() == QMovie::Running;
}

void NewsChatIcon::Place(const LayoutValues& layout, const MenuGeometry& geometry) {
    // From scale 1.6 the whole picture is placed; below it only the two sirens are.
    large_ = layout.ScaleK >= kPictureScale;
    // The midpoint of the gap between the right edge of New Player and the animation's left edge.
    const double between = (geometry.NewPlayer.right() + geometry.AnimationRight.left) / 2.0;
    const int fifthRowBottom = geometry.Rows[kClubRows - 1].bottom();
    if (large_) {
        // Centred in the gap, but never over "New Player" where the grown animation leaves a narrow gap.
        const int left = std::max(static_cast<int>(std::lround(between - kWidth / 2.0)), geometry.NewPlayer.right() + 2);
        // Centred vertically between the last club row's bottom and TableH.
        const int top = static_cast<int>(std::lround((layout.TableH + fifthRowBottom) / 2.0 - kHeight / 2.0));
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.drawImage(0, 71, kavra::Picture(QStringLiteral("GPolkaNw")));
        p.drawImage(30, 20, kavra::Picture(QStringLiteral("GNews072")));
        p.drawImage(107, 22, kavra::Picture(QStringLiteral("GChat072")));
        p.end();
        picture_->setPixmap(QPixmap::fromImage(image));
        picture_->setGeometry(left, top, kWidth, kHeight);
        // The sirens sit at fixed offsets over the picture, so they move with it.
        sirens_[0]->move(left + 50, top + 55);
        sirens_[1]->move(left + 140, top + 55);
    } else {
        // The sirens sit around the gap's midpoint: with m = 500 they go to 475 and 515.
        const int m = static_cast<int>(std::lround(between - kSirenWidth / 2.0));
        const int top = static_cast<int>(std::lround((layout.TableH + fifthRowBottom) / 2.0 - kSirenHeight / 2.0));
        sirens_[0]->move(m - 25, top);
        sirens_[1]->move(m + 15, top);
    }
}

void NewsChatIcon::Draw(bool news, bool chat, const QString& newsHint, const QString& chatHint) {
    const bool flags[2] = {news, chat};
    const QString hints[2] = {newsHint, chatHint};
    picture_->setVisible(large_);
    if (large_) picture_->raise();
    for (std::size_t i = 0; i < 2; ++i) {
        QLabel* siren = sirens_[i];
        QMovie* movie = movies_[i].get();
        siren->setToolTip(hints[i]);
        if (flags[i]) {
            // setMovie and start are skipped when already done, so a running animation is not
            // restarted on every redraw.
            if (siren->movie() != movie) siren->setMovie(movie);
            if (movie->state() != QMovie::Running) movie->start();
        } else {
            // A siren that is off shows frame 0 as a still, darkened pixmap.
            movie->stop();
            movie->jumpToFrame(0);
            siren->setMovie(nullptr);
            siren->setPixmap(DarkSiren(movie->currentImage()));
        }
        // Small windows show a siren only for what is new.
        siren->setVisible(large_ || flags[i]);
        siren->raise();
    }
}

void NewsChatIcon::Hide() {
    picture_->hide();
    for (std::size_t i = 0; i < 2; ++i) {
        sirens_[i]->hide();
        movies_[i]->stop();
    }
}

bool NewsChatIcon::eventFilter(QObject* watched, QEvent* event) {
    // A left release on a siren is consumed; every other event goes on as usual.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == sirens_[0]) emit NewsClicked();
        if (watched == sirens_[1]) emit ChatClicked();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// --- Polling and the click actions -------------------------------------------------------------

NewsChat::NewsChat(QWidget* menu, QString parentFolder, const Words& words, NewsChatOwner& owner)
    : folder_(std::move(parentFolder)), words_(words), owner_(owner), icon_(std::make_unique<NewsChatIcon>(menu)) {
    // Loaded once here; a missing file is created with the defaults.
    options_ = LoadChatOptions(folder_);
    pollTimer_.setInterval(kTickMs);
    connect(&pollTimer_, &QTimer::timeout, this, &NewsChat::Tick);
    connect(icon_.get(), &NewsChatIcon::NewsClicked, this, &NewsChat::OpenNews);
    connect(icon_.get(), &NewsChatIcon::ChatClicked, this, &NewsChat::OpenChat);
}

NewsChat::~NewsChat() = default;

QString NewsChat::Word(std::string_view key) const { return WordText(words_, key); }

void NewsChat::Redraw() {
    // Nothing is drawn while a game runs; the next MenuBuilt draws again.
    if (!menuShown_) return;
    icon_->Draw(news_, chat_, Word("ZuZ News!"), Word("ZuZ Chat!"));
}

void NewsChat::MenuBuilt(const LayoutValues& layout, const MenuGeometry& geometry) {
    menuShown_ = true;
    icon_->Place(layout, geometry);
    Redraw();
    // The checks run only at the first menu build after start-up or after a game; later rebuilds
    // only redraw.
    if (!checkAtMenu_) return;
    checkAtMenu_ = false;
    CheckNews();
    CheckChat();
}

void NewsChat::GameStarted() {
    menuShown_ = false;
    // The next MenuBuilt checks both again.
    checkAtMenu_ = true;
    icon_->Hide();
}

void NewsChat::SetPolling(bool on) {
    // Starting only when inactive keeps the current tick phase; ticks_ is never reset.
    if (on && !pollTimer_.isActive()) pollTimer_.start();
    if (!on) pollTimer_.stop();
}

void NewsChat::Tick() {
    ++ticks_;
    // With 10-second ticks, news is checked every 30 s, only on the menu and only while none is
    // flagged; chat is checked during games too, every 900 s, while none is flagged.
    if (menuShown_ && !news_ && ticks_ % kNewsEveryTicks == 0) CheckNews();
    if (!chat_ && ticks_ % kChatEveryTicks == 0) CheckChat();
}

void NewsChat::CheckNews() {
    if (newsRunning_) return;
    newsRunning_ = true;
    // Read on the UI thread before the job starts and captured for the callback.
    const int lastRead = ReadLastNewsRead(folder_);
    RunInBackground<int>(this, owner_.NewsJob(), [this, lastRead](int latest) {
        newsRunning_ = false;
        latestNews_ = latest;
        // Last read 12 and latest 14 flag news; a latest of 0 flags nothing when last read is 0 or
        // more.
        news_ = lastRead < latest;
        Redraw();
        emit NewsChecked(news_);
    });
}

void NewsChat::CheckChat() {
    if (chatRunning_) return;
    chatRunning_ = true;
    // Reloaded before each check, so lastSeen is the value saved last.
    options_ = LoadChatOptions(folder_);
    // Only a change from nothing new to new plays the effect and may open the window.
    const bool wasNew = chat_;
    RunInBackground<std::optional<ChatLines>>(this, owner_.ChatJob(), [this, wasNew](std::optional<ChatLines> lines) {
        chatRunning_ = false;
        latestChat_ = lines && !lines->empty() ? lines->front().number : 0;
        const bool found = options_.lastSeen < latestChat_;
        chat_ = found;
        Redraw();
        if (found && !wasNew) {
            emit EffectWanted(QStringLiteral("WToMenK"));
            // During a game the window may open by itself, once, if the player asked for it.
            if (!menuShown_ && options_.openOnNew && !window_) OpenChat();
        }
        emit ChatChecked(found);
    });
}

void NewsChat::OpenNews() {
    // The newest number from the last check is stored as read; with no check yet, 0 is stored.
    SaveLastNewsRead(folder_, latestNews_);
    emit EffectWanted(QStringLiteral("WOpenFo"));
    emit BrowserWanted(owner_.NewsUrl());
    news_ = false;
    Redraw();
}

void NewsChat::OpenChat() {
    emit EffectWanted(QStringLiteral("WOpenFo"));
    // The effect plays even when the chat turns out closed.
    if (!owner_.ChatOpen()) {
        emit NoticeWanted(Word("Chat is temporarily unavailable!"));
        return;
    }
    // An open window is raised instead of a second one being made.
    if (window_ && window_->isVisible()) {
        window_->raise();
        return;
    }
    // Options are saved and the flag cleared before the window is made, so they stay so even if no
    // window comes back.
    SaveChatOptions(folder_, options_);
    chat_ = false;
    Redraw();
    ChatWindow* window = owner_.MakeChatWindow(options_);
    if (!window) return;
    // Every change from the window is kept in memory and written to the file at once.
    connect(window, &ChatWindow::OptionsChanged, this, [this](const ChatOptions& options) {
        options_ = options;
        SaveChatOptions(folder_, options);
    });
    // window_ is a QPointer, so it turns null once the window is deleted on close and the next
    // OpenChat makes a new one.
    window_ = window;
    // Without a nested event loop, as every window of the game.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

}  // namespace kavra
