// The passport window: lamps and OK by the field checks, what is stored when, the country lists,
// and the refusal to close with an invalid field.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QTest>

#include "records/countries.h"
#include "records/field_checks.h"
#include "ui/windows/country_lists.h"
#include "ui/windows/passport_window.h"
#include "windows_fixture.h"

namespace kavra {
namespace {

// Fixture for the passport window. It starts the application once for the whole suite, and each
// Open returns a new window that writes into the shared settings.
class Passport : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartApplication(); }

    std::unique_ptr<PassportWindow> Open() {
        return std::make_unique<PassportWindow>(words, settings, &account::CountryNames, AuxLook{});
    }

    Words words{0};
    Settings settings;
};

// A Cyrillic nick and city pass with kFieldValidRussian. Like kFieldValid, that counts as passing,
// so OK is disabled only when either check is kFieldInvalid.
TEST_F(Passport, OpeningChecksBothFieldsAndEnablesOkOnlyWhenBothPass) {
    const struct {
        const char *nick, *city;
        int nickCheck, cityCheck;
    } cases[] = {
        {"Vera", "London", kFieldValid, kFieldValid},    {"Вера", "Москва", kFieldValidRussian, kFieldValidRussian},
        {"V", "London", kFieldInvalid, kFieldValid},      // one character
        {"Ve ra", "London", kFieldInvalid, kFieldValid},  // a space
        {"Vera", "", kFieldValid, kFieldInvalid},        {"Vera", "(", kFieldValid, kFieldInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.nick) + " / " + c.city);
        settings.WorldNick = c.nick;
        settings.WorldCity = c.city;
        const auto window = Open();
        EXPECT_EQ(window->NickField()->text().toStdString(), c.nick);
        EXPECT_EQ(window->CityField()->text().toStdString(), c.city);
        EXPECT_EQ(window->NickCheck(), c.nickCheck);
        EXPECT_EQ(window->CityCheck(), c.cityCheck);
        EXPECT_EQ(window->OkButton()->isEnabled(), c.nickCheck != kFieldInvalid && c.cityCheck != kFieldInvalid);
    }
    // Each check result maps to a lamp image name: red for invalid, yellow for Russian, green for
    // valid.
    EXPECT_EQ(PassportWindow::LampName(kFieldInvalid), "LampR24");
    EXPECT_EQ(PassportWindow::LampName(kFieldValidRussian), "LampY24");
    EXPECT_EQ(PassportWindow::LampName(kFieldValid), "LampG24");
}

// A change is stored only if both fields pass after it, and only the changed field is stored.
// "Boris" is therefore lost for good, not written later when the city becomes valid.
TEST_F(Passport, ANickTypedWhileTheCityIsInvalidWaitsForALaterValidChange) {
    settings.WorldNick = "Vera";
    settings.WorldCity = "";
    const auto window = Open();
    window->NickField()->setText("Boris");
    EXPECT_EQ(settings.WorldNick, "Vera") << "the city is still invalid";
    window->CityField()->setText("Oslo");
    EXPECT_EQ(settings.WorldCity, "Oslo");
    EXPECT_EQ(settings.WorldNick, "Vera") << "only the changed field is stored";
    window->NickField()->setText("Boris1");
    EXPECT_EQ(settings.WorldNick, "Boris1");
    window->NickField()->setText("B");
    EXPECT_EQ(settings.WorldNick, "Boris1") << "an invalid nick is never stored";
}

TEST_F(Passport, TypedCharactersThatFailTheCheckNeverReachTheField) {
    settings.WorldNick = "";
    const auto window = Open();
    // Typed one key at a time, as a keyboard would, Cyrillic included.
    for (const QChar c : QStringLiteral("Ve ra#$Ж1234567890")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(window->NickField(), &press);
    }
    // "VeraЖ" plus "1234567" is twelve characters, so 8, 9 and 0 are dropped at the limit.
    EXPECT_EQ(window->NickField()->text(), QStringLiteral("VeraЖ1234567")) << "no space, '#' or '$'; at most 12";
    QTest::keyClick(window->NickField(), Qt::Key_Backspace);
    // Backspace is not filtered and still shortens a full field.
    EXPECT_EQ(window->NickField()->text(), QStringLiteral("VeraЖ123456"));
}

TEST_F(Passport, ContinentAndCountryListsWriteTheCode) {
    settings.WorldCountry = "2-020";
    const auto window = Open();
    // Codes read as continent number, dash, country row, with the continent list counting from
    // zero: "2-020" selects continent index 1.
    EXPECT_EQ(window->ContinentList()->currentIndex(), 1);
    EXPECT_EQ(window->CountryList()->currentText(), "Japan");
    EXPECT_EQ(window->CountryList()->count(), 52);

    window->ContinentList()->setCurrentIndex(5);  // Africa
    // A new continent writes its code with country 000 and selects row 0, "Unknown".
    EXPECT_EQ(settings.WorldCountry, "6-000");
    EXPECT_EQ(window->CountryList()->currentIndex(), 0);
    EXPECT_EQ(window->CountryList()->itemText(0), "Unknown");
    EXPECT_EQ(window->CountryList()->count(), 55);
    window->CountryList()->setCurrentIndex(12);
    EXPECT_EQ(settings.WorldCountry, "6-012");
    // Row 54 is Africa's last country, and the row number is written zero-padded to three digits.
    window->CountryList()->setCurrentIndex(54);
    EXPECT_EQ(settings.WorldCountry, "6-054");

    // The rows are owner-drawn, 18 pixels high.
    QAbstractItemView* rows = window->CountryList()->view();
    EXPECT_EQ(
        rows->itemDelegate()->sizeHint(QStyleOptionViewItem(), window->CountryList()->model()->index(1, 0)).height(),
        kCountryRowHeight);
}

TEST_F(Passport, AStoredCodeThatDoesNotReadOpensAtTheDefaultCountryAndIsKept) {
    // Neither an unknown continent, an unknown row, text nor an empty code leaves the list
    // unselected, and the stored code is never rewritten.
    for (const char* code : {"9-001", "1-999", "garbage", ""}) {
        settings.WorldCountry = code;
        const auto window = Open();
        EXPECT_GE(window->CountryList()->currentIndex(), 0) << code;
        EXPECT_EQ(settings.WorldCountry, code) << "opening changes nothing";
    }
}

TEST_F(Passport, SexIsStoredAtOnce) {
    settings.WorldSex = "W";
    const auto window = Open();
    // "W" maps to index 1 and "M" to index 0, and each change is stored at once.
    EXPECT_EQ(window->SexList()->currentIndex(), 1);
    window->SexList()->setCurrentIndex(0);
    EXPECT_EQ(settings.WorldSex, "M");
    window->SexList()->setCurrentIndex(1);
    EXPECT_EQ(settings.WorldSex, "W");
}

TEST_F(Passport, CannotBeLeftWithAnInvalidField) {
    settings.WorldNick = "Vera";
    settings.WorldCity = "Oslo";
    const auto window = Open();
    window->show();
    window->NickField()->setText("V");
    window->CityField()->setText("");
    // Esc, the close box and a direct accept are all refused; the focus goes to the bad field.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    // Focus goes to the first invalid field: the nick while both fail, then the city once the nick
    // is fixed.
    EXPECT_EQ(window->focusWidget(), window->NickField());
    window->NickField()->setText("Vera");
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->focusWidget(), window->CityField());
    window->accept();
    EXPECT_TRUE(window->isVisible());
    window->CityField()->setText("Oslo");
    window->OkButton()->click();
    EXPECT_FALSE(window->isVisible());
    // Only OK with both fields valid closes the window, with an accepted result and both fields
    // stored.
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(settings.WorldNick, "Vera");
    EXPECT_EQ(settings.WorldCity, "Oslo");
}

}  // namespace
}  // namespace kavra
