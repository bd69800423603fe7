// The built-in manual: every page well-formed UTF-8 HTML, every link landing on a page that
// exists, and the help window opening the manual of the interface language.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QXmlStreamReader>

#include "tests/windows/windows_fixture.h"
#include "ui/windows/help_window.h"

namespace kavra {
namespace {

// The application is started once for the whole suite, before any test builds a help window.
class Manual : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartApplication(); }

    // The language folders under the manual root, sorted by name, each named by its language code.
    static QStringList Languages() {
        return QDir(QString::fromLatin1(kManualRoot)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The page files of one language folder, sorted by name, so the traces come in a stable order.
    static QStringList Pages(const QString& language) {
        return QDir(QString::fromLatin1(kManualRoot) + QLatin1Char('/') + language)
            .entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    }
    static QString PagePath(const QString& language, const QString& page) {
        return QString::fromLatin1(kManualRoot) + QLatin1Char('/') + language + QLatin1Char('/') + page;
    }
    // The page's text, or an empty string with a test failure when it is not UTF-8.
    static QString Read(const QString& path) {
        // A file that does not open adds a test failure and reads as an empty text, so the callers
        // go on and report more.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // A decoder is used because its hasError tells about bad bytes, which a plain UTF-8
        // conversion would replace without a word.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(file.readAll());
        EXPECT_FALSE(decoder.hasError()) << path.toStdString() << " is not UTF-8";
        return text;
    }
    // The visible words of a page, for comparing translations with the English original.
    static QString VisibleText(QString html) {
        // Tags are cut with a regex and the whitespace is collapsed, so "<p>Hi\n  there</p>" gives
        // "Hi there". Entities stay as written.
        html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        return html.simplified();
    }
};

TEST_F(Manual, EnglishAndRussianAreCompleteAndEveryLanguageIsItsOwn) {
    const QStringList languages = Languages();
    ASSERT_TRUE(languages.contains(QStringLiteral("en")));
    ASSERT_TRUE(languages.contains(QStringLiteral("ru")));
    const QList<ManualChapter> english = ReadManualContents(QStringLiteral("en"));
    // The English contents are the reference: at least ten chapters, and the count the other
    // complete manuals must match.
    ASSERT_GE(english.size(), 10);
    for (const QString& language : languages) {
        SCOPED_TRACE(language.toStdString());
        // Only the interface languages have manuals.
        bool known = false;
        // Each manual folder must be the code of one of the ten interface languages.
        for (int index = 0; index < 10; ++index) known = known || ManualLanguageCode(index) == language;
        EXPECT_TRUE(known);
        const QList<ManualChapter> chapters = ReadManualContents(language);
        ASSERT_GE(chapters.size(), 2) << "the index links to no chapter";
        // Only English and Russian must be complete: the same number of chapters as English, and
        // each chapter file also in English. Other languages may have fewer.
        const bool complete = language == QStringLiteral("en") || language == QStringLiteral("ru");
        if (complete) {
            EXPECT_EQ(chapters.size(), english.size());
        }
        for (const ManualChapter& chapter : chapters) {
            EXPECT_TRUE(QFile::exists(PagePath(language, chapter.file))) << chapter.file.toStdString();
            EXPECT_FALSE(chapter.title.isEmpty()) << chapter.file.toStdString();
            if (language == QStringLiteral("en")) continue;
            if (complete) {
                EXPECT_TRUE(std::any_of(english.begin(), english.end(), [&](const ManualChapter& e) {
                    return e.file == chapter.file;
                })) << chapter.file.toStdString();
            }
            // A translation never repeats the English page.
            if (QFile::exists(PagePath(QStringLiteral("en"), chapter.file))) {
                EXPECT_NE(VisibleText(Read(PagePath(language, chapter.file))),
                          VisibleText(Read(PagePath(QStringLiteral("en"), chapter.file))))
                    << chapter.file.toStdString();
            }
        }
    }
}

TEST_F(Manual, EveryPageIsWellFormedUtf8HtmlOfItsLanguage) {
    for (const QString& language : Languages()) {
        for (const QString& page : Pages(language)) {
            const std::string where = (language + QLatin1Char('/') + page).toStdString();
            SCOPED_TRACE(where);
            const QString text = Read(PagePath(language, page));
            EXPECT_TRUE(text.startsWith(QStringLiteral("<!DOCTYPE html>")));
            // Written as well-formed markup, so an XML reader finds every unclosed tag or stray '&'.
            QXmlStreamReader xml(text);
            QString htmlLanguage, charset, title, heading;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement) continue;
                const QString name = xml.name().toString();
                if (name == QStringLiteral("html"))
                    htmlLanguage = xml.attributes().value(QStringLiteral("lang")).toString();
                // Each meta element overwrites the charset, so the check below passes only when
                // the last meta carries charset.
                if (name == QStringLiteral("meta"))
                    charset = xml.attributes().value(QStringLiteral("charset")).toString();
                if (name == QStringLiteral("title")) title = xml.readElementText();
                // Only the first h1 is kept, with the text of its child elements, e.g. a heading
                // with an emphasised word still compares whole.
                if (name == QStringLiteral("h1") && heading.isEmpty()) {
                    heading = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                }
            }
            // The error is checked after the loop, because on an error atEnd turns true and the
            // loop stops early.
            EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
            EXPECT_EQ(htmlLanguage, language);
            EXPECT_EQ(charset.toLower(), QStringLiteral("utf-8"));
            EXPECT_FALSE(title.trimmed().isEmpty());
            EXPECT_EQ(heading.simplified(), title.simplified());
        }
    }
}

TEST_F(Manual, EveryLinkLandsOnAPageOfTheSameManual) {
    // Only double-quoted href values are caught, and each captured value is checked as a link
    // target.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    // An anchor is any id or name attribute, so both ways of marking a place satisfy a fragment.
    static const QRegularExpression anchorName(QStringLiteral("(?:id|name)=\"([^\"]+)\""));
    for (const QString& language : Languages()) {
        for (const QString& page : Pages(language)) {
            SCOPED_TRACE((language + QLatin1Char('/') + page).toStdString());
            const QString text = Read(PagePath(language, page));
            for (const QRegularExpressionMatch& link : href.globalMatch(text)) {
                const QString target = link.captured(1);
                SCOPED_TRACE(target.toStdString());
                // Relative links only: the manual never leads off the computer.
                EXPECT_FALSE(target.contains(QLatin1Char(':')));
                EXPECT_FALSE(target.contains(QLatin1Char('/')));
                // "rules.html#scores" splits into file "rules.html" and fragment "scores". "#top"
                // has an empty file, so the link means the same page.
                const QString file = target.section(QLatin1Char('#'), 0, 0);
                const QString fragment = target.section(QLatin1Char('#'), 1);
                const QString targetPath = PagePath(language, file.isEmpty() ? page : file);
                // A missing target stops the test, since looking for its anchors would make no
                // sense.
                ASSERT_TRUE(QFile::exists(targetPath));
                if (fragment.isEmpty()) continue;
                QSet<QString> anchors;
                // The target page is read again for each link that has a fragment.
                for (const QRegularExpressionMatch& name : anchorName.globalMatch(Read(targetPath))) {
                    anchors.insert(name.captured(1));
                }
                EXPECT_TRUE(anchors.contains(fragment));
            }
        }
    }
}

TEST_F(Manual, ALanguageWithoutAManualFallsBackToEnglish) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Each index page is created empty; the folders for en, ru and de are complete manuals here,
    // and fr stays a folder without one.
    for (const char* code : {"en", "ru", "de"}) {
        QDir(root.path()).mkpath(QString::fromLatin1(code));
        QFile index(root.filePath(QString::fromLatin1(code) + QStringLiteral("/index.html")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    }
    // A folder without its index page does not count as a manual.
    QDir(root.path()).mkpath(QStringLiteral("fr"));
    // Indexes 0, 1 and 2 find the en, ru and de folders. The others, including the out-of-range -1
    // and 15, fall back to en.
    const std::pair<int, const char*> cases[] = {{0, "en"}, {1, "ru"},  {2, "de"}, {3, "en"},
                                                 {5, "en"}, {-1, "en"}, {15, "en"}};
    for (const auto& [language, folder] : cases) {
        EXPECT_EQ(ManualFolderFor(language, root.path()), QString::fromLatin1(folder)) << language;
    }
}

TEST_F(Manual, WindowOpensTheManualOfTheLanguageOrEnglish) {
    struct Case {
        int language;
        QString folder;
    };
    std::vector<Case> cases = {{0, QStringLiteral("en")}, {1, QStringLiteral("ru")}, {15, QStringLiteral("en")}};
    // For indexes 2 to 9, the expected folder is the language's code when the real manual root has
    // that folder, and "en" otherwise.
    for (int index = 2; index < 10; ++index) {
        const QString code = ManualLanguageCode(index);
        cases.push_back({index, Languages().contains(code) ? code : QStringLiteral("en")});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const Words words(c.language);
        HelpWindow window(words, AuxLook{}, nullptr);
        EXPECT_EQ(window.Folder(), c.folder);
        EXPECT_EQ(window.windowTitle(), WordText(words, "Help"));
        // One contents row per chapter, with the first row selected when the window opens.
        ASSERT_EQ(window.Contents()->count(), window.Chapters().size());
        EXPECT_EQ(window.Contents()->currentRow(), 0);
        // The browser opens the index of the chosen folder, e.g. "/help/ru/index.html" for
        // language 1.
        EXPECT_EQ(window.Browser()->source().path(),
                  QStringLiteral("/help/") + c.folder + QStringLiteral("/index.html"));
        EXPECT_FALSE(window.Browser()->toPlainText().trimmed().isEmpty());
    }
}

TEST_F(Manual, ContentsAndLinksShowTheirChapter) {
    // Languages 0 and 1 are the complete English and Russian manuals.
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        HelpWindow window(Words(language), AuxLook{}, nullptr);
        const QList<ManualChapter>& chapters = window.Chapters();
        for (int row = 0; row < chapters.size(); ++row) {
            // Selecting a row loads that chapter, and the page's title must match the title given
            // in the contents.
            window.Contents()->setCurrentRow(row);
            EXPECT_TRUE(window.Browser()->source().path().endsWith(QLatin1Char('/') + chapters[row].file));
            EXPECT_EQ(window.Browser()->documentTitle(), chapters[row].title);
        }
        // A chapter link inside a page moves the contents list with it; a link off the manual is
        // refused and leaves the page as it was.
        window.Contents()->setCurrentRow(0);
        // Emitting anchorClicked stands for a click on a chapter link. The contents row must
        // follow to the last chapter.
        emit window.Browser()->anchorClicked(QUrl(chapters.last().file));
        EXPECT_EQ(window.Contents()->currentRow(), chapters.size() - 1);
        const QUrl shown = window.Browser()->source();
        const QString otherManual =
            language == 0 ? QStringLiteral("../ru/index.html") : QStringLiteral("../en/index.html");
        // A web address, a file URL, a page that does not exist and the other language's index are
        // each refused, leaving the source unchanged.
        for (const QString& away : {QStringLiteral("http://127.0.0.1/x.html"), QStringLiteral("file:///etc/passwd"),
                                    QStringLiteral("missing.html"), otherManual}) {
            emit window.Browser()->anchorClicked(QUrl(away));
            EXPECT_EQ(window.Browser()->source(), shown) << away.toStdString();
        }
    }
}

}  // namespace
}  // namespace kavra
