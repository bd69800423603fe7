// The notice window: its width rule, its look in every design, long notices in every language that
// wrap instead of running off the screen, and that it opens and closes without waiting.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "tests/ui/job_testing.h"
#include "ui/render/window_design.h"
#include "ui/windows/aux_window.h"
#include "ui/windows/link_window.h"
#include "ui/windows/message_boxes.h"
#include "windows_fixture.h"

namespace kavra {
namespace {

using testing::WaitUntil;

NoticeStyle StyleIn(const Words& words, int design) {
    AuxLook look;
    look.design4 = design == 4;
    look.design = design == 4 ? 2 : design;
    return NoticeStyleOf(words, look);
}

// The visible lines from top to bottom.
std::vector<QLabel*> ShownLines(const LinkWindow& notice) {
    std::vector<QLabel*> shown;
    for (int i = 0; i < 3; ++i) {
        if (notice.Line(i)->isVisibleTo(&notice)) shown.push_back(notice.Line(i));
    }
    return shown;
}

TEST(NoticeWindow, WidthRuleAndHiddenEmptyLines) {
    const struct {
        int widest, client;
    } cases[] = {{100, 400}, {329, 400}, {330, 400}, {400, 470}};  // w = widest + 20; w + 50 from 350 on
    for (const auto& c : cases) EXPECT_EQ(NoticeClientWidth(c.widest), c.client) << c.widest;
    testing::StartApplication();
    Words words;
    LinkWindow notice(NoticeStyleOf(words, AuxLook{}), QStringLiteral("Cann`t save history!"), QString(), QString());
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("Attention"));
    EXPECT_FALSE(notice.Line(1)->isVisibleTo(&notice));
    EXPECT_TRUE(notice.Line(0)->isVisibleTo(&notice));
    EXPECT_TRUE(notice.Line(2)->font().underline());
    EXPECT_TRUE(notice.Line(0)->font().bold());
    EXPECT_EQ(notice.OkButton()->width(), notice.width() - 10);
    EXPECT_EQ(notice.width(), 400);
}

// Designs 1-3 are light with red buttons; the purple design is black with gold buttons and yellow
// lines, as the connection wait window, the other window without a heading.
TEST(NoticeWindow, EachDesignHasItsGroundButtonsAndInk) {
    testing::StartApplication();
    Words words;
    for (int design = 1; design <= 4; ++design) {
        SCOPED_TRACE(design);
        LinkWindow notice(StyleIn(words, design), QStringLiteral("Transfer is successful!"), QString(), QString());
        const bool dark = design == 4;
        EXPECT_EQ(notice.Design(), design);
        EXPECT_EQ(notice.OkButton()->ColorSB(), dark ? DCards : DRed);
        EXPECT_EQ(notice.OkButton()->FontColor(), dark ? kDesign4TextColour : QColor(Qt::white));
        const QColor ground = notice.palette().color(QPalette::Window);
        const QColor ink = notice.Line(0)->palette().color(QPalette::WindowText);
        EXPECT_EQ(ground == QColor(Qt::black), dark);
        EXPECT_EQ(ink, dark ? QColor(Qt::yellow) : QColor(Qt::black));
    }
}

// A long notice (the side icons' texts, the two lines of the points notice) wraps within the
// widest notice instead of making a window wider than the screen, in every language, and nothing
// is cut: every line gets the height its wrapped text needs, and "Ok" stays below the last one.
TEST(NoticeWindow, LongNoticesWrapInEveryLanguageAndNothingIsCut) {
    testing::StartApplication();
    Words words;
    const std::pair<const char*, const char*> notices[] = {
        {"Thank you for wanting to help! Kavra is free software: the best support is to play it, tell your friends "
         "about it and report the faults you find.",
         ""},
        {"Add a comment when you pay, simply by inserting it from the clipboard!",
         "In case of payment, ZuZs will be credited to the account within 24 hours."},
        {"Excuse!\n\rThe file of the help is not translated to the English language.", ""},
    };
    for (int language = 0; language < kLanguageCount; ++language) {
        words.SetLanguage(language);
        for (const auto& [first, second] : notices) {
            SCOPED_TRACE(std::to_string(language) + " " + first);
            const QString line2 = *second ? WordText(words, second) : QString();
            for (const int design : {1, 4}) {
                LinkWindow notice(StyleIn(words, design), WordText(words, first), line2, QString());
                EXPECT_LE(notice.width(), 720);
                int bottom = 0;
                for (QLabel* line : ShownLines(notice)) {
                    EXPECT_GE(line->y(), bottom) << "lines overlap";
                    EXPECT_LE(line->geometry().right(), notice.width());
                    const int needed = line->wordWrap() ? line->heightForWidth(line->width())
                                                        : line->sizeHint().height();
                    EXPECT_GE(line->height(), needed) << line->text().toStdString();
                    if (!line->wordWrap()) {
                        const QFontMetrics metrics(line->font());
                        for (const QString& part : line->text().split(QLatin1Char('\n')))
                            EXPECT_LE(metrics.horizontalAdvance(part), line->width()) << part.toStdString();
                    }
                    bottom = line->geometry().bottom();
                }
                EXPECT_GT(notice.OkButton()->y(), bottom);
                EXPECT_LE(notice.OkButton()->geometry().bottom(), notice.height());
            }
        }
    }
}

// ShowNotice returns while the window is open; "Ok" or Escape close it, `closed` runs and the
// window goes.
TEST(NoticeWindow, OpensWithoutWaitingAndClosesByOkOrEscape) {
    testing::StartApplication();
    Words words;
    QWidget owner;
    owner.show();
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Ok");
        int closed = 0;
        QPointer<LinkWindow> notice = ShowNotice(StyleIn(words, 2), QStringLiteral("Copied to clipboard!"), QString(),
                                                 QString(), &owner, [&closed] { ++closed; });
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(notice->isModal());
        EXPECT_EQ(closed, 0);
        if (escape) QTest::keyClick(notice, Qt::Key_Escape);
        else notice->OkButton()->click();
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(WaitUntil([&] { return notice.isNull(); }, 5000));
    }
}

// The message boxes send a notice to the notice window: the first line of the text is its first
// line, the rest its second, with the caption and button of the words' language; the answer comes
// when it closes.
TEST(NoticeWindow, MessageBoxesShowNoticesInTheNoticeWindow) {
    testing::StartApplication();
    Words words;
    words.SetLanguage(2);
    QtMessageBoxes boxes;
    boxes.SetNoticeStyle([&words] { return StyleIn(words, 4); });
    QWidget owner;
    owner.show();
    std::vector<MessageAnswer> answers;
    boxes.Show(&owner, MessageKind::Notice, QStringLiteral("Kavra"), QStringLiteral("Player Vera interrupted\nYou won!"),
               [&answers](MessageAnswer answer) { answers.push_back(answer); });
    const auto notices = owner.findChildren<LinkWindow*>();
    ASSERT_EQ(notices.size(), 1);
    LinkWindow* notice = notices.front();
    EXPECT_EQ(notice->windowTitle(), WordText(words, "Attention"));
    EXPECT_EQ(notice->OkButton()->text(), WordText(words, "Ok"));
    EXPECT_EQ(notice->Design(), 4);
    EXPECT_EQ(notice->Line(0)->text(), QStringLiteral("Player Vera interrupted"));
    EXPECT_EQ(notice->Line(1)->text(), QStringLiteral("You won!"));
    EXPECT_FALSE(notice->Line(2)->isVisibleTo(notice));
    EXPECT_TRUE(answers.empty());
    notice->OkButton()->click();
    EXPECT_EQ(answers, std::vector<MessageAnswer>{MessageAnswer::Ok});
}

}  // namespace
}  // namespace kavra
