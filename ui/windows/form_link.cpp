/*
 * Builds a modal notice with up to three text lines and a full-width OK button, all sized from the
 * text. The constructor measures the non-empty lines to get the client width through
 * `NoticeClientWidth`, and stacks the visible lines from the top. It turns the third line into a
 * clickable address opened by the desktop service. `ShowNotice` creates the window on the heap and
 * opens it without waiting.
 */
#include "ui/windows/form_link.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>

#include "ui/render/fonts.h"

namespace kavra {

namespace {

constexpr int kLineHeight = 30;
constexpr int kFirstLineTop = 15;
constexpr int kButtonHeight = 30;
constexpr int kNarrowWidthLimit = 350;
constexpr int kNarrowClientWidth = 400;
constexpr int kWideMargin = 50;

}  // namespace

int NoticeClientWidth(int widest) {
    const int w = widest + kNoticeLineLeft;
    // Worked example: widest 300 gives w = 320, below 350, so the width is 400. Widest 400 gives w
    // = 420, so the width is 470.
    return w >= kNarrowWidthLimit ? w + kWideMargin : kNarrowClientWidth;
}

LinkWindow::LinkWindow(const Words& words, const QString& line1, const QString& line2, const QString& link,
                       bool newButtons, QWidget* parent)
    : QDialog(parent) {
    setModal(true);
    setWindowTitle(QString::fromStdString(words.Word("Attention")));
    QFont font = PixelFont(QStringLiteral("Comic Sans MS"), 20, true);
    const QString texts[3] = {line1, line2, link};
    int widest = 0;
    int top = kFirstLineTop;
    for (int i = 0; i < 3; ++i) {
        QFont lineFont = font;
        if (i == 2) lineFont.setUnderline(true);
        auto* label = new QLabel(texts[i], this);
        label->setFont(lineFont);
        lines_[i] = label;
        // An empty line keeps its label but is hidden and skipped. It takes no vertical room and
        // does not count toward the width.
        if (texts[i].isEmpty()) {
            label->hide();
            continue;
        }
        // The third line is measured with its underlined font, since that is how it is drawn.
        widest = std::max(widest, QFontMetrics(lineFont).horizontalAdvance(texts[i]));
        label->move(kNoticeLineLeft, top);
        top += kLineHeight;
    }
    const int width = NoticeClientWidth(widest);
    // Every label, hidden ones included, spans the full width right of the left margin.
    for (QLabel* label : lines_) label->resize(width - kNoticeLineLeft, kLineHeight);
    if (!link.isEmpty()) {
        QPalette palette = lines_[2]->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 200));
        lines_[2]->setPalette(palette);
        lines_[2]->setCursor(Qt::PointingHandCursor);
        lines_[2]->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // The address is HTML-escaped before it goes into the anchor, so characters such as `<` or
        // `&` show as written and cannot break the markup.
        lines_[2]->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000c8\">%1</a>").arg(link.toHtmlEscaped()));
        lines_[2]->setTextFormat(Qt::RichText);
        connect(lines_[2], &QLabel::linkActivated, this,
                [](const QString& address) { QDesktopServices::openUrl(QUrl::fromUserInput(address)); });
    }
    ok_ = new CardsButton(this);
    ok_->setText(QString::fromStdString(words.Word("Ok")));
    ok_->setGeometry(5, top + 10, width - 10, kButtonHeight);
    ok_->SetColorSB(DRed);
    ok_->SetFontColor(Qt::white);
    ok_->SetColorMouse(Qt::yellow);
    ok_->SetNata(newButtons);
    ok_->SetIsFocused(true);
    ok_->setDefault(true);
    ok_->setFont(PixelFont(QStringLiteral("Comic Sans MS"), 20, true));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // Height: the lines end at `top`, then 10 pixels, the 30-pixel button and 10 more below it.
    setFixedSize(width, top + 10 + kButtonHeight + 10);
}

void LinkWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape ends the window as accepted, the same as OK, so the notice has no other outcome.
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowNotice(const Words& words, const QString& line1, const QString& line2, const QString& link, bool newButtons,
                QWidget* parent) {
    auto* window = new LinkWindow(words, line1, line2, link, newButtons, parent);
    // The window deletes itself on close; the caller must not keep `window` after this call.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

}  // namespace kavra
