/*
 * Builds the notice window: up to two lines of text, an optional clickable address and an OK
 * button below them. The window is sized to its longest line, within a cap. NoticeStyleOf gathers
 * the caption, button text and design from the words and look. ShowNotice creates a LinkWindow,
 * opens it without blocking and lets it delete itself when it closes.
 */
#include "ui/windows/link_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QScreen>
#include <QUrl>
#include <algorithm>

#include "records/settings.h"
#include "ui/render/fonts.h"
#include "ui/render/window_design.h"
#include "ui/windows/aux_window.h"
#include "ui/windows/message_boxes.h"

namespace kavra {

namespace {

constexpr int kLineHeight = 30;
constexpr int kFirstLineTop = 15;
constexpr int kButtonHeight = 30;
constexpr int kNarrowWidthLimit = 350;
constexpr int kNarrowClientWidth = 400;
constexpr int kWideMargin = 50;
constexpr int kFontHeight = 20;
// A notice never grows wider than this, nor than the screen: a longer text wraps instead.
constexpr int kWidestNotice = 720;
constexpr int kScreenMargin = 40;

const QColor kLinkColour(0, 0, 200);
const QColor kDarkLinkColour(120, 170, 255);

int WidestClient(const NoticeStyle& style, const QWidget* parent) {
    // The style's own cap wins when set; the screen then narrows it to its available width less 40
    // pixels, but never below 400.
    int widest = style.widestClient > 0 ? style.widestClient : kWidestNotice;
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) widest = std::min(widest, screen->availableGeometry().width() - kScreenMargin);
    return std::max(widest, kNarrowClientWidth);
}

// The width of the longest line of a text that may hold line breaks.
int TextWidth(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    int widest = 0;
    // Each line between '\n' breaks is measured on its own, so a two-line text is as wide as its
    // longer line.
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

}  // namespace

int NoticeClientWidth(int widest) {
    const int w = widest + kNoticeLineLeft;
    // Narrow texts get the fixed 400 width; wider ones get 50 pixels more. Example: the widest
    // line plus the indent giving 300 yields 400, and 500 yields 550.
    return w >= kNarrowWidthLimit ? w + kWideMargin : kNarrowClientWidth;
}

NoticeStyle NoticeStyleOf(const Words& words, const AuxLook& look) {
    NoticeStyle style;
    style.caption = WordText(words, "Attention");
    style.ok = WordText(words, "Ok");
    // Live settings, when given, override the look's own copies of the design and button style.
    const bool design4 = look.settings ? look.settings->AuxWindowsDesign4 : look.design4;
    const int design = look.settings ? look.settings->AuxWindowsDesign : look.design;
    style.design = ChosenDesign(design4, design);
    style.newButtons = look.settings ? look.settings->NewButtons : look.newButtons;
    return style;
}

LinkWindow::LinkWindow(const NoticeStyle& style, const QString& line1, const QString& line2, const QString& link,
                       QWidget* parent)
    : QDialog(parent), design_(ChosenDesign(style.design == 4, style.design)) {
    setModal(true);
    setWindowTitle(style.caption);
    const QFont font = PixelFont(QStringLiteral("Comic Sans MS"), kFontHeight, true);
    QFont linkFont = font;
    linkFont.setUnderline(true);
    const QString texts[3] = {MessageText(line1), MessageText(line2), link};
    int widest = 0;
    for (int i = 0; i < 3; ++i) widest = std::max(widest, TextWidth(i == 2 ? linkFont : font, texts[i]));
    // The width the text wants, clipped to the widest allowed; room is what remains between the
    // two side indents.
    const int width = std::min(NoticeClientWidth(widest), WidestClient(style, parent));
    const int room = width - 2 * kNoticeLineLeft;
    int top = kFirstLineTop;
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(this);
        label->setFont(i == 2 ? linkFont : font);
        label->setTextFormat(Qt::PlainText);  // names and addresses are never markup
        label->setText(texts[i]);
        lines_[static_cast<std::size_t>(i)] = label;
        // An empty line is hidden and takes no height, so the lines after it move up.
        if (texts[i].isEmpty()) {
            label->hide();
            continue;
        }
        // Only the two text lines wrap; the address stays on one line and is shortened instead.
        const bool wraps = i < 2 && TextWidth(label->font(), texts[i]) > room;
        label->setWordWrap(wraps);
        const int height = wraps ? label->heightForWidth(room) : label->sizeHint().height();
        label->setGeometry(kNoticeLineLeft, top, room, std::max(kLineHeight, height));
        // Each line takes at least 30 pixels, and more when wrapped text needs it.
        top += std::max(kLineHeight, height);
    }
    if (!link.isEmpty()) {
        QLabel* address = lines_[2];
        // An address too long for the window shows shortened; a click still opens the whole of it.
        const QString shown = QFontMetrics(linkFont).elidedText(link, Qt::ElideMiddle, room);
        const QColor colour = design_ == 4 ? kDarkLinkColour : kLinkColour;
        address->setCursor(Qt::PointingHandCursor);
        address->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        address->setTextFormat(Qt::RichText);
        // Both the target and the shown text are escaped, so characters in the address cannot
        // become markup. The lighter colour keeps the link readable on design 4's black.
        address->setText(QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
                             .arg(link.toHtmlEscaped(), colour.name(), shown.toHtmlEscaped()));
        connect(address, &QLabel::linkActivated, this,
                [](const QString& target) { QDesktopServices::openUrl(QUrl::fromUserInput(target)); });
    }
    ok_ = new CardsButton(this);
    ok_->setText(style.ok);
    ok_->setGeometry(5, top + 10, width - 10, kButtonHeight);
    ok_->SetNata(style.newButtons);
    ok_->SetIsFocused(true);
    ok_->setDefault(true);
    ok_->setFont(font);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    StyleForDesign();
    // The height follows the laid-out lines: 10 pixels above the button and 10 below it.
    setFixedSize(width, top + 10 + kButtonHeight + 10);
}

// Like the connection wait window, which has no heading either: design 4 is black with yellow
// lines and gold buttons, the others the button-face colour with dark lines and red buttons.
void LinkWindow::StyleForDesign() {
    const bool dark = design_ == 4;
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, dark ? QColor(Qt::black) : QApplication::palette().color(QPalette::Button));
    palette.setColor(QPalette::WindowText, dark ? QColor(Qt::yellow) : QColor(Qt::black));
    setPalette(palette);
    setAutoFillBackground(true);
    // Each label gets the palette itself so its text takes the design's line colour.
    for (QLabel* label : lines_) label->setPalette(palette);
    ok_->SetColorSB(dark ? DCards : DRed);
    ok_->SetFontColor(dark ? kDesign4TextColour : QColor(Qt::white));
    ok_->SetColorMouse(Qt::yellow);
}

void LinkWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape closes the notice as accepted, like OK.
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

LinkWindow* ShowNotice(const NoticeStyle& style, const QString& line1, const QString& line2, const QString& link,
                       QWidget* parent, std::function<void()> closed) {
    auto* window = new LinkWindow(style, line1, line2, link, parent);
    // The window deletes itself once closed; the returned pointer is good only until then.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Runs on any ending, whether OK or Escape.
    if (closed) QObject::connect(window, &QDialog::finished, window, [closed = std::move(closed)](int) { closed(); });
    // open() shows the window modally and returns at once.
    window->open();
    return window;
}

}  // namespace kavra
