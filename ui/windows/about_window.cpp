/*
 * Builds the about window: it reads the built-in tab-separated credits into Credit records,
 * reduces service addresses to distinct web sites, and shows both in a read-only HTML list under a
 * painted block of logo, title, version, build date and licence. The constructor lays out the list
 * and the Ok button, then fills the list from ListHtml. DesignApplied makes the list's background
 * transparent and fills it again. paintEvent draws the facts over the base window's painting, in
 * the band the list leaves free at the panel's top.
 */
#include "ui/windows/about_window.h"

#include <QFile>
#include <QPainter>
#include <QTextBrowser>
#include <QUrl>

#include "ui/render/pictures.h"
#include "ui/render/placed_text.h"

namespace kavra {

namespace {

constexpr int kClientWidth = 640;
constexpr int kPanelHeight = 470;
constexpr int kMargin = 16;
constexpr int kLogoSize = 64;
constexpr int kFactsTop = 8;
constexpr int kListTop = 100;
constexpr int kButtonHeight = 34;
constexpr int kButtonWidth = 120;
// A credit line must split on tabs into exactly this many fields, taken as kind, work, source and
// licence in that order.
constexpr int kListFields = 4;
// The kinds of source in the order the window lists them.
constexpr const char* kKinds[] = {"Pictures", "Fonts", "Sounds", "Music", "Voices"};

}  // namespace

// The first line that is neither blank nor a comment is dropped as the header, whatever it holds.
// A later line with three or five tab fields is skipped rather than padded or cut.
std::vector<Credit> ReadCredits(const QByteArray& text) {
    std::vector<Credit> credits;
    bool header = true;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Lines are trimmed first, so an indented "#" still marks a comment and a line of spaces
        // counts as blank.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (header) {
            header = false;
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != kListFields) continue;
        credits.push_back({fields[0].trimmed(), fields[1].trimmed(), fields[2].trimmed(), fields[3].trimmed()});
    }
    return credits;
}

std::vector<Credit> BuiltInCredits() {
    // A missing or unreadable resource gives an empty list, so the window then shows the "Free
    // sources" heading with no kinds under it.
    QFile file(QString::fromLatin1(kCreditsResource));
    return file.open(QIODevice::ReadOnly) ? ReadCredits(file.readAll()) : std::vector<Credit>{};
}

QStringList ServiceSites(const std::vector<std::string>& addresses) {
    QStringList sites;
    for (const std::string& address : addresses) {
        const QUrl url(QString::fromStdString(address));
        // Anything that parses without a host, or with a scheme other than http or https, is left
        // out.
        if (!url.isValid() || url.host().isEmpty() ||
            (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
            continue;
        // Path, query, fragment and user info are stripped, so only scheme, host and port remain.
        const QString site =
            url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
        // Addresses that differ only in their path yield one site, and the first one seen fixes
        // its place in the list.
        if (!sites.contains(site)) sites << site;
    }
    return sites;
}

AboutWindow::AboutWindow(const Words& words, AboutFacts facts, std::vector<Credit> credits, const AuxLook& look,
                         QWidget* parent)
    : AuxWindow(look, {QStringLiteral("About"), WordText(words, "About")}, kClientWidth, kPanelHeight, parent),
      words_(words),
      facts_(std::move(facts)),
      credits_(std::move(credits)) {
    setWindowTitle(WordText(words, "About"));
    // The button row sits 10 pixels above the panel's bottom: 470 - 34 - 10 = 426. The list then
    // runs from 100 to 416, which is 316 pixels high and 640 - 32 = 608 wide.
    const int buttonTop = kPanelHeight - kButtonHeight - 10;
    list_ = new QTextBrowser(Panel());
    list_->setGeometry(kMargin, kListTop, kClientWidth - 2 * kMargin, buttonTop - kListTop - 10);
    list_->setReadOnly(true);
    // With link opening off, a click in the browser never replaces the list's content.
    list_->setOpenLinks(false);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setFont(SmallFont(13));
    auto* ok = MakeButton(WordText(words, "Ok"),
                          QRect(kClientWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight));
    ok->setDefault(true);
    ok->SetIsFocused(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    list_->setHtml(ListHtml());
}

QString AboutWindow::ListHtml() const {
    // Every colour passes through Ink. Every text taken from the words, the facts or the credits
    // is HTML-escaped before it enters the markup, so a "<" in a credit shows as itself.
    const QString heading = Ink(QColor(128, 0, 0)).name();
    const QString text = Ink(QColor(Qt::black)).name();
    const QString quiet = Ink(QColor(60, 60, 60)).name();
    QString html = QStringLiteral("<div style='color:%1'>").arg(text);
    // Where the game's services are comes first: a player asks that more often than the credits.
    html += QStringLiteral("<p style='color:%1; margin-bottom:2px'><b>%2</b></p><p style='margin-top:0px'>")
                .arg(heading, WordText(words_, "Services in use").toHtmlEscaped());
    // With no services, the "Not set" word stands alone, and the join below adds nothing.
    if (facts_.services.isEmpty()) html += WordText(words_, "Not set").toHtmlEscaped();
    QStringList sites;
    for (const QString& site : facts_.services) sites << site.toHtmlEscaped();
    html += sites.join(QStringLiteral("<br>"));
    html += QStringLiteral("</p>");
    html += QStringLiteral("<p style='color:%1'><b>%2</b></p>")
                .arg(heading, WordText(words_, "Free sources").toHtmlEscaped());
    // Credits are grouped in kKinds order whatever their order in the file, and within a kind the
    // file's order is kept. A credit whose kind is none of the five is never shown.
    for (const char* kind : kKinds) {
        QString rows;
        for (const Credit& credit : credits_) {
            if (credit.kind != QLatin1String(kind)) continue;
            rows += QStringLiteral("<tr><td width='46%'>%1</td><td>%2<br><span style='color:%3'>%4</span></td></tr>")
                        .arg(credit.work.toHtmlEscaped(), credit.source.toHtmlEscaped(), quiet,
                             credit.licence.toHtmlEscaped());
        }
        // A kind with no credits gets no heading at all.
        if (rows.isEmpty()) continue;
        html += QStringLiteral(
                    "<p style='color:%1; margin-bottom:2px'><b>%2</b></p><table cellspacing='0' "
                    "cellpadding='2' width='100%'>%3</table>")
                    .arg(heading, WordText(words_, kind).toHtmlEscaped(), rows);
    }
    html += QStringLiteral("</div>");
    return html;
}

QString AboutWindow::ListText() const { return list_->toPlainText(); }

void AboutWindow::DesignApplied() {
    // The list lies on the window's own background in every design.
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    // Rebuilding runs Ink again for every colour the list uses.
    list_->setHtml(ListHtml());
}

void AboutWindow::paintEvent(QPaintEvent* event) {
    AuxWindow::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The block spans from top to top + 80, inside the 100 pixels above the list.
    const int top = PanelTop() + kFactsTop;
    const QImage logo = Picture(QStringLiteral("GLogo"));
    // Without the logo picture, the title and facts keep their places to the right of an empty
    // square.
    if (!logo.isNull()) {
        painter.drawImage(QRect(kMargin, top, kLogoSize, kLogoSize),
                          logo.scaled(kLogoSize, kLogoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // Text starts 16 + 64 + 14 = 94 pixels in and takes 640 - 94 - 16 = 530 pixels.
    const int left = kMargin + kLogoSize + 14;
    const int width = kClientWidth - left - kMargin;
    painter.setPen(Ink(QColor(128, 0, 0)));
    painter.setFont(LargeFont(30, true));
    painter.drawText(QRect(left, top - 4, width, 38), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kavra"));
    painter.setPen(Ink(QColor(Qt::black)));
    painter.setFont(SmallFont(14, true));
    const QString versionLine = WordText(words_, "Version") + QStringLiteral(": ") + facts_.version +
                                QStringLiteral("     ") + WordText(words_, "Build date") + QStringLiteral(": ") +
                                facts_.buildDate;
    DrawPlacedText(painter, QRect(left, top + 36, width, 22), Qt::AlignLeft | Qt::AlignVCenter, versionLine);
    DrawPlacedText(painter, QRect(left, top + 58, width, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   WordText(words_, "Licence") + QStringLiteral(": ") + facts_.licence);
}

}  // namespace kavra
