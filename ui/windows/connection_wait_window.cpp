/*
 * Builds a fixed-size modal wait dialog with four stacked text lines, an optional deal line and
 * two owner-drawn buttons, then leaves all behaviour to the caller. The constructor picks one of
 * two looks. If the dark look's picture is missing, it falls back to the light look and writes
 * that fallback into the settings. The setters only change text, visibility and enabled state. OK
 * and Cancel do nothing themselves; they only emit `okClicked` and `cancelClicked`. Escape and the
 * close button go through `reject`, which emits `cancelClicked` only while Cancel is enabled.
 */
#include "ui/windows/connection_wait_window.h"

#include <QPainter>

#include "records/settings.h"
#include "ui/graphics/cards_button.h"
#include "ui/layout/window_layout.h"
#include "ui/render/fonts.h"
#include "ui/render/window_design.h"
#include "words/words.h"

namespace kavra {

namespace {

constexpr int kWidth = 420;
constexpr int kLineHeight = 26;
// Two lines of the smaller text below the buttons.
constexpr int kDealLineHeight = 34;
constexpr const char* kPlayerLineWords[] = {"The second player was connected...", "The third player was connected...",
                                            "The fourth player was connected..."};

}  // namespace

ConnectionWaitWindow::ConnectionWaitWindow(const Words& words, const AuxLook& look, QWidget* parent) : QDialog(parent) {
    setModal(true);
    setWindowTitle(WordText(words, "Please, wait..."));
    // Height 20 + 4·26 + 60 + 34 = 218: room for the four lines, the button row at 132 and the
    // deal line from 168 to 202.
    setFixedSize(kWidth, 20 + 4 * kLineHeight + 60 + kDealLineHeight);
    // No heading. Design 4: the library's background, yellow labels and card buttons in the text
    // colour; otherwise the window colour with black labels and red buttons with yellow text.
    bool dark = ChosenDesign(look.design4, look.design) == 4;
    if (dark) {
        const GraphicsLibraryPass library(look.appFolder);
        background_ = library.Picture(QStringLiteral("GFormWait"));
        // A missing picture turns the whole window to the light look and stores design 2 without
        // design 4 in the settings. Later windows then skip the dark look. The missing file is
        // reported through `missingLibrary` when it is set.
        if (background_.isNull()) {
            dark = false;
            if (look.settings) {
                look.settings->AuxWindowsDesign4 = false;
                look.settings->AuxWindowsDesign = 2;
            }
            if (look.missingLibrary) look.missingLibrary(QString::fromLatin1(kGraphicsLibraryFile.data()));
        }
    }
    // In the dark look the black window colour sits under `background_`, which `paintEvent` draws
    // over the whole window. In the light look the button colour of the palette fills the window.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, dark ? QColor(Qt::black) : palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);
    const QFont labelFont = PixelFont(look.smallFontName, FontSize(16, look.smallFontScale), true);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        auto* label = new QLabel(this);
        // Line i sits at 12 + 26·i, so the fourth line ends at 116, above the buttons at 132.
        label->setGeometry(15, 12 + static_cast<int>(i) * kLineHeight, kWidth - 30, kLineHeight);
        label->setFont(labelFont);
        label->setStyleSheet(dark ? QStringLiteral("color: yellow;") : QStringLiteral("color: black;"));
        lines_[i] = label;
        if (i > 0) {
            label->setText(WordText(words, kPlayerLineWords[i - 1]));
            label->hide();
        }
    }
    lines_[0]->setText(WordText(words, "Please, wait..."));
    FitTextsToPlaces(this);
    const QFont buttonFont = PixelFont(look.largeFontName, FontSize(20, look.largeFontScale), true);
    const int buttonTop = 20 + 4 * kLineHeight + 8;
    // Both buttons share one look and size (180×32). Only the text and left edge differ: 20 and
    // 420 − 200 = 220 leave a 20-pixel margin on each side.
    const auto makeButton = [&](const QString& text, int left) {
        auto* button = new CardsButton(this);
        button->setGeometry(left, buttonTop, 180, 32);
        button->setText(text);
        button->SetColorSB(dark ? DCards : DRed);
        button->SetFontColor(dark ? kDesign4TextColour : QColor(Qt::yellow));
        button->SetColorMouse(Qt::white);
        button->SetNata(look.newButtons);
        // Silver text while it may not be pressed, so the player sees what the window waits for.
        button->SetGrayDis(true);
        button->setFont(buttonFont);
        return button;
    };
    dealLine_ = new QLabel(this);
    dealLine_->setGeometry(15, buttonTop + 36, kWidth - 30, kDealLineHeight);
    dealLine_->setFont(PixelFont(look.smallFontName, FontSize(12, look.smallFontScale), true));
    dealLine_->setStyleSheet(dark ? QStringLiteral("color: yellow;") : QStringLiteral("color: black;"));
    dealLine_->setWordWrap(true);
    dealLine_->hide();
    ok_ = makeButton(WordText(words, "Ok"), 20);
    cancel_ = makeButton(WordText(words, "Cancel"), kWidth - 200);
    // OK starts disabled; the caller enables it through `SetOkEnabled` when the game may start.
    ok_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, &ConnectionWaitWindow::okClicked);
    connect(cancel_, &QPushButton::clicked, this, &ConnectionWaitWindow::cancelClicked);
}

void ConnectionWaitWindow::SetFirstLine(const QString& text) {
    lines_[0]->setText(text);
    FitTextsToPlaces(this);
}

void ConnectionWaitWindow::ShowPlayerLine(int player, bool shown) {
    // Player numbers outside 2–4 are ignored. Player 2 maps to `lines_[1]` and player 4 to
    // `lines_[3]`.
    if (player < 2 || player > 4) return;
    lines_[static_cast<std::size_t>(player - 1)]->setVisible(shown);
}

void ConnectionWaitWindow::SetOkEnabled(bool on) { ok_->setEnabled(on); }

void ConnectionWaitWindow::SetDealLine(const QString& text) {
    dealLine_->setText(text);
    dealLine_->setVisible(!text.isEmpty());
}
void ConnectionWaitWindow::SetCancelEnabled(bool on) { cancel_->setEnabled(on); }

void ConnectionWaitWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Only the dark look loads a picture, so in the light look the dialog paints as usual with
    // nothing drawn over it.
    if (background_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(rect(), background_);
}

void ConnectionWaitWindow::reject() {
    // `QDialog::reject` is not called, so Escape never closes the window by itself. The receiver
    // of `cancelClicked` decides whether it closes.
    if (cancel_->isEnabled()) emit cancelClicked();
}

}  // namespace kavra
