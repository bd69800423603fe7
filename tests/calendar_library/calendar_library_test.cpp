#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QResource>
#include <QTemporaryDir>
#include <map>
#include <set>

#include "calendar/calendar.h"
#include "ui/extras/calendar_cards.h"
#include "ui/extras/calendar_panel.h"

namespace kavra {
namespace {

const QString kLibrary = QStringLiteral(KAVRA_CALENDAR_LIBRARY);

class CalendarLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "calendar_library_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
};

// The size each picture is drawn at on a card: the background fills it, a sign sits at (17, 65)
// under the month, an animal or holiday fills the space at (3, 27).
QSize CardSize(const std::string& name, int index) {
    if (name == calendar::kCardBackgroundPicture) return {kCalendarCardWidth, kCalendarCardHeight};
    if (index <= 12) return {26, 26};
    return {54, 54};
}

int ColourCount(const QImage& image) {
    std::set<QRgb> colours;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) colours.insert(argb.pixel(x, y));
    }
    return static_cast<int>(colours.size());
}

TEST_F(CalendarLibrary, HoldsADistinctPictureOfTheRightSizeForEveryNameTheCalendarUses) {
    ASSERT_TRUE(QResource::registerResource(kLibrary)) << kLibrary.toStdString();
    const std::vector<std::string> names = calendar::CalendarPictureNames();
    ASSERT_EQ(names.size(), 107u);
    std::map<QByteArray, std::string> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const QImage picture(QStringLiteral(":/") + QString::fromStdString(names[i]));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), CardSize(names[i], static_cast<int>(i)));
        // A drawn picture, not a flat box or a few strokes.
        EXPECT_GT(ColourCount(picture), 150);
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        const QByteArray digest =
            QCryptographicHash::hash(QByteArrayView(argb.constBits(), argb.sizeInBytes()), QCryptographicHash::Sha1);
        const auto [other, fresh] = seen.emplace(digest, names[i]);
        EXPECT_TRUE(fresh) << "same picture as " << other->second;
    }
    QResource::unregisterResource(kLibrary);
}

// Pixels of a library picture that are fully opaque must appear unchanged on the card at `at`.
void ExpectDrawnAt(const QImage& card, const QImage& picture, QPoint at) {
    int compared = 0;
    for (int y = 0; y < picture.height(); y += 3) {
        for (int x = 0; x < picture.width(); x += 3) {
            const QColor want = picture.pixelColor(x, y);
            if (want.alpha() != 255) continue;
            ASSERT_EQ(card.pixelColor(at.x() + x, at.y() + y).rgb(), want.rgb()) << "at " << x << ", " << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 20);
}

TEST_F(CalendarLibrary, MainMenuShowsItsPicturesFromTheParentFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("Kavra")));
    ASSERT_TRUE(QFile::copy(kLibrary, root.filePath(QString::fromLatin1(kCalendarLibrary))));
    const QString appFolder = root.filePath(QStringLiteral("Kavra"));

    // 21 September 2024: three holidays beside the year of the dragon and Virgo.
    const QDateTime now(QDate(2024, 9, 21), QTime(12, 0));
    QWidget menu;
    CalendarPanel panel(&menu, appFolder, [now] { return now; });
    ASSERT_TRUE(panel.Show(LayoutForWindowSize(1, 0, 0), 0));
    const calendar::CalendarDay day = calendar::BuildCalendarDay({2024, 9, 21}, 0);
    ASSERT_EQ(panel.CardCount(), day.CardCount());
    ASSERT_EQ(day.CardCount(), 5);

    // The library is closed again once the cards are drawn, so read its pictures afresh.
    ASSERT_TRUE(QResource::registerResource(kLibrary));
    auto picture = [](const std::string& name) { return QImage(QStringLiteral(":/") + QString::fromStdString(name)); };
    const CalendarCardImages& images = panel.Images();
    ExpectDrawnAt(images.cards[0], picture(day.dateCard.picture), QPoint(17, 65));
    for (int number = 2; number <= day.CardCount(); ++number) {
        SCOPED_TRACE(day.Card(number).picture);
        ExpectDrawnAt(images.cards[static_cast<std::size_t>(number - 1)], picture(day.Card(number).picture),
                      QPoint(3, 27));
    }
    // The background shows outside the pictures: the top corner row of each card is the same.
    for (const QImage& card : images.cards) EXPECT_EQ(card.pixel(30, 3), images.cards[0].pixel(30, 3));
    QResource::unregisterResource(kLibrary);
    EXPECT_EQ(panel.LeftElement()->Card(), images.cards[0]);
    EXPECT_EQ(panel.RightElement()->Card(), images.cards[1]);
}

}  // namespace
}  // namespace kavra
