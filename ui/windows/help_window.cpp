/*
 * Finds, lists and shows the manual pages built into the program's resources. ManualFolderFor
 * picks a language folder and falls back to English when that folder has no index.
 * ReadManualContents turns that folder's index into the chapter list, and HelpWindow shows the
 * list beside a text browser. Choosing a row and following a link inside a page both end in
 * ShowChapter or setSource; ShowChapter keeps the list row and the shown page in step. Links are
 * followed only to existing resources inside the chosen language folder.
 */
#include "ui/windows/help_window.h"

#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <array>
#include <optional>

namespace kavra {
namespace {

constexpr int kClientWidth = 760;
constexpr int kPanelHeight = 470;
constexpr int kContentsWidth = 230;
constexpr int kMargin = 8;

// Folder codes in the order of the interface languages.
constexpr std::array<const char*, 10> kLanguageCodes = {"en", "ru", "de", "fr", "es", "zh", "it", "cs", "ja", "ko"};

// The look every manual page shares; the pages carry no styling of their own.
const char* const kManualStyle =
    "body { color: #101040; }"  // kManualPrint
    "h1 { color: #800000; font-size: x-large; }"
    "h2 { color: #800000; font-size: large; }"
    "th { background-color: #e0d8c0; }"
    ".r { color: #c00000; }"
    ".k { color: #000000; }"
    ".hand { font-family: monospace; font-size: large; }"
    ".note { color: #505050; }";

// For "en" this gives ":/help/en".
QString ResourceFolder(const QString& code) { return QString::fromLatin1(kManualRoot) + QLatin1Char('/') + code; }

QUrl PageUrl(const QString& folder, const QString& file) {
    // Folder "en" and file "index.html" give qrc:/help/en/index.html, the same form as the
    // browser's own source, so the two can be compared.
    return QUrl(QStringLiteral("qrc") + ResourceFolder(folder) + QLatin1Char('/') + file);
}

std::optional<QString> ReadUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(file.readAll());
    // A page that is not valid UTF-8 counts as unreadable, the same as a missing one.
    if (decoder.hasError()) return std::nullopt;
    return text;
}

QString PlainTitle(QString html) {
    // Drops every tag and decodes only &amp;; other entities stay as written. Example: "Rules
    // &amp; <b>Scoring</b>" becomes "Rules & Scoring".
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html.simplified();
}

}  // namespace

QString ManualLanguageCode(int language) {
    if (language < 0 || language >= static_cast<int>(kLanguageCodes.size())) return QStringLiteral("en");
    return QString::fromLatin1(kLanguageCodes[static_cast<std::size_t>(language)]);
}

QString ManualFolderFor(int language, const QString& root) {
    const QString code = ManualLanguageCode(language);
    // Only the index page is checked; a folder without one falls back to English as a whole.
    if (QFile::exists(root + QLatin1Char('/') + code + QLatin1Char('/') + QString::fromLatin1(kManualIndex)))
        return code;
    return QStringLiteral("en");
}

QList<ManualChapter> ReadManualContents(const QString& folder) {
    QList<ManualChapter> chapters;
    const QString index = QString::fromLatin1(kManualIndex);
    const std::optional<QString> text = ReadUtf8(ResourceFolder(folder) + QLatin1Char('/') + index);
    if (!text) return chapters;
    // Static, so each pattern is compiled once and shared by every call.
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    // Only a bare file name of letters, digits, '_' and '-' ending in .html counts as a chapter;
    // links with paths, fragments or schemes are left out.
    static const QRegularExpression link(QStringLiteral("<a href=\"([A-Za-z0-9_-]+\\.html)\"[^>]*>(.*?)</a>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // The index is always the first chapter; when the page has no <title>, its title is empty.
    chapters.append({PlainTitle(title.match(*text).captured(1)), index});
    // Seeded with the index, so links back to it and a second link to any chapter add no row.
    QSet<QString> seen{index};
    for (const QRegularExpressionMatch& match : link.globalMatch(*text)) {
        const QString file = match.captured(1);
        if (seen.contains(file)) continue;
        seen.insert(file);
        chapters.append({PlainTitle(match.captured(2)), file});
    }
    return chapters;
}

HelpWindow::HelpWindow(const Words& words, const AuxLook& look, QWidget* parent)
    : AuxWindow(look, {QStringLiteral("Help"), WordText(words, "Help")}, kClientWidth, kPanelHeight, parent),
      folder_(ManualFolderFor(words.Language())),
      chapters_(ReadManualContents(folder_)) {
    setWindowTitle(WordText(words, "Help"));

    const int height = kPanelHeight - 60;
    contents_ = new QListWidget(Panel());
    contents_->setGeometry(kMargin, kMargin, kContentsWidth, height);
    contents_->setFont(SmallFont(13, true));
    // Long chapter titles wrap onto a second line instead of hiding their end.
    contents_->setWordWrap(true);
    contents_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contents_->setSpacing(1);
    for (const ManualChapter& chapter : chapters_) contents_->addItem(chapter.title);

    browser_ = new QTextBrowser(Panel());
    browser_->setGeometry(2 * kMargin + kContentsWidth, kMargin, kClientWidth - 3 * kMargin - kContentsWidth, height);
    browser_->document()->setDefaultStyleSheet(QString::fromLatin1(kManualStyle));
    // The manual is dark print on light paper in every design: its colours are chosen for that.
    browser_->setProperty(kOwnGroundProperty, true);
    QPalette paper = browser_->palette();
    paper.setColor(QPalette::Base, kManualPaper);
    paper.setColor(QPalette::Text, kManualPrint);
    browser_->setPalette(paper);
    QFont reading = browser_->font();
    reading.setPixelSize(14);
    browser_->setFont(reading);
    // Links are followed by hand so that only pages of the built-in manual ever load.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowSource);
    connect(contents_, &QListWidget::currentRowChanged, this, &HelpWindow::ShowChapter);

    auto* ok = MakeButton(WordText(words, "Ok"), QRect(kClientWidth - 140, kPanelHeight - 44, 120, 32));
    ok->SetIsFocused(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Selecting the first row fires currentRowChanged, which shows the index page.
    if (!chapters_.isEmpty()) contents_->setCurrentRow(0);
}

void HelpWindow::ShowChapter(int row) {
    if (row < 0 || row >= chapters_.size()) return;
    const QUrl url = PageUrl(folder_, chapters_[row].file);
    // Compared without the fragment, so returning to the page already shown does not reload it.
    if (browser_->source().adjusted(QUrl::RemoveFragment) != url) browser_->setSource(url);
    browser_->verticalScrollBar()->setValue(0);
    if (contents_->currentRow() != row) {
        // Blocked so that setting the row does not call ShowChapter again through
        // currentRowChanged.
        const QSignalBlocker block(contents_);
        contents_->setCurrentRow(row);
    }
}

void HelpWindow::FollowSource(const QUrl& link) {
    // Relative links resolve against the shown page: "rules.html" from qrc:/help/en/index.html
    // becomes qrc:/help/en/rules.html.
    const QUrl url = browser_->source().resolved(link);
    if (url.scheme() != QStringLiteral("qrc")) return;
    const QString path = url.path();
    const QString prefix = ResourceFolder(folder_).mid(1) + QLatin1Char('/');  // without the ':'
    // A link that leaves the language folder, or points to a resource that does not exist, is
    // ignored.
    if (!path.startsWith(prefix) || !QFile::exists(QLatin1Char(':') + path)) return;
    const QString file = path.mid(prefix.size());
    // A chapter page goes through ShowChapter so the contents row follows; other pages in the
    // folder load without moving the row.
    for (int row = 0; row < chapters_.size(); ++row) {
        if (chapters_[row].file != file) continue;
        ShowChapter(row);
        break;
    }
    // Loads the full address, fragment included, so an anchor link lands on its place after
    // ShowChapter has scrolled to the top.
    if (browser_->source() != url) browser_->setSource(url);
}

}  // namespace kavra
