#include "ui/windows/passport_window.h"

#include <QAbstractItemView>
#include <QPainter>
#include <array>

#include "records/field_checks.h"
#include "ui/render/flags_faces.h"
#include "ui/render/pictures.h"
#include "ui/windows/country_lists.h"

namespace kavra {

namespace {

constexpr int kClientWidth = 380;
constexpr int kPanelHeight = 250;
constexpr int kLabelLeft = 12;
constexpr int kLabelWidth = 90;
constexpr int kFieldLeft = 108;
constexpr int kFieldWidth = 210;
constexpr int kLampLeft = 330;

constexpr std::array<const char*, kContinentWords> kContinentKeys = {"Europe",        "Asia",    "North America",
                                                                     "South America", "Oceania", "Africa"};

// "D-NNN" of a continent and a number.
QString Code(int continent, int number) {
    return QStringLiteral("%1-%2").arg(continent).arg(number, 3, 10, QLatin1Char('0'));
}

// The continent digit and number of a stored code; anything unreadable is the default country.
void ReadCode(const std::string& code, int& continent, int& number) {
    continent = 1;
    number = 1;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (code.size() != 5 || code[0] < '1' || code[0] > '6' || code[1] != '-' || !digit(code[2]) || !digit(code[3]) ||
        !digit(code[4]))
        return;
    continent = code[0] - '0';
    number = (code[2] - '0') * 100 + (code[3] - '0') * 10 + (code[4] - '0');
}

}  // namespace

QString PassportWindow::LampName(int check) {
    switch (check) {
        case kFieldValid:
            return QStringLiteral("LampG24");
        case kFieldValidRussian:
            return QStringLiteral("LampY24");
        default:
            return QStringLiteral("LampR24");
    }
}

PassportWindow::PassportWindow(const Words& words, Settings& settings, CountryNamesOf countryNames, const AuxLook& look,
                               QWidget* parent)
    : AuxWindow(look, {QStringLiteral("Pass"), WordText(words, "Passport")}, kClientWidth, kPanelHeight, parent),
      settings_(settings),
      countryNames_(std::move(countryNames)) {
    setWindowTitle(WordText(words, "Passport"));
    const QColor caption(0, 0, 160);
    const auto label = [&](const char* key, int y) {
        QLabel* l = MakeLabel(WordText(words, key) + ":", QRect(kLabelLeft, y, kLabelWidth, 26), caption, 15, true);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    const auto lamp = [&](int y) {
        auto* l = new QLabel(Panel());
        l->setGeometry(kLampLeft, y + 1, 24, 24);
        return l;
    };
    const auto field = [&](int y, int length) {
        auto* edit = new QLineEdit(Panel());
        edit->setGeometry(kFieldLeft, y, kFieldWidth, 26);
        edit->setFont(SmallFont(16, true));
        edit->setMaxLength(length);
        edit->setValidator(new TypedCharacters(
            [](const std::string& c) { return CheckPassportField(c, PassportField::TypedCharacter) == kFieldInvalid; },
            edit));
        return edit;
    };

    label("Nick", 12);
    nick_ = field(12, kNickLength);
    nickLamp_ = lamp(12);
    label("Country", 48);
    continent_ = new QComboBox(Panel());
    continent_->setGeometry(kFieldLeft, 48, kFieldWidth, 26);
    continent_->setFont(SmallFont(15));
    for (const char* key : kContinentKeys) continent_->addItem(WordText(words, key));
    country_ = new QComboBox(Panel());
    country_->setGeometry(kFieldLeft, 80, kFieldWidth, 26);
    country_->setFont(SmallFont(15));
    StyleCountryList(country_);
    label("City", 116);
    city_ = field(116, kCityLength);
    cityLamp_ = lamp(116);
    label("Sex", 152);
    sex_ = new QComboBox(Panel());
    sex_->setGeometry(kFieldLeft, 152, 130, 26);
    sex_->setFont(SmallFont(15));
    sex_->addItem(WordText(words, "Male"));
    sex_->addItem(WordText(words, "Female"));
    ok_ = MakeButton(WordText(words, "Ok"), QRect((kClientWidth - 140) / 2, 200, 140, 34));
    ok_->SetIsFocused(true);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    // The fields show the settings; nothing is stored until the player changes something.
    nick_->setText(QString::fromStdString(settings_.WorldNick));
    city_->setText(QString::fromStdString(settings_.WorldCity));
    int continent = 1;
    int number = 1;
    ReadCode(settings_.WorldCountry, continent, number);
    filling_ = true;
    continent_->setCurrentIndex(continent - 1);
    filling_ = false;
    FillCountries(continent, number);
    sex_->setCurrentIndex(settings_.WorldSex == "M" ? 0 : 1);
    CheckFields();

    connect(nick_, &QLineEdit::textChanged, this, &PassportWindow::NickEdited);
    connect(city_, &QLineEdit::textChanged, this, &PassportWindow::CityEdited);
    connect(continent_, &QComboBox::currentIndexChanged, this, &PassportWindow::ContinentChosen);
    connect(country_, &QComboBox::currentIndexChanged, this, &PassportWindow::CountryChosen);
    connect(sex_, &QComboBox::currentIndexChanged, this,
            [this](int index) { settings_.WorldSex = std::string(1, index == 0 ? 'M' : 'W'); });
}

void PassportWindow::SetLamp(QLabel* lamp, int check) {
    lamp->setPixmap(QPixmap::fromImage(Picture(LampName(check))));
    lamp->setToolTip(QString::number(check));
}

void PassportWindow::CheckFields() {
    nickCheck_ = CheckPassportField(nick_->text().toStdString(), PassportField::Nick);
    cityCheck_ = CheckPassportField(city_->text().toStdString(), PassportField::City);
    SetLamp(nickLamp_, nickCheck_);
    SetLamp(cityLamp_, cityCheck_);
    ok_->setEnabled(nickCheck_ != kFieldInvalid && cityCheck_ != kFieldInvalid);
}

void PassportWindow::NickEdited() {
    CheckFields();
    if (ok_->isEnabled()) settings_.WorldNick = nick_->text().left(kNickLength).toStdString();
}

void PassportWindow::CityEdited() {
    CheckFields();
    if (ok_->isEnabled()) settings_.WorldCity = city_->text().left(kCityLength).toStdString();
}

void PassportWindow::FillCountries(int continent, int number) {
    filling_ = true;
    FillCountryList(country_, continent, countryNames_ ? countryNames_(continent) : std::vector<std::string>{}, number);
    filling_ = false;
}

void PassportWindow::ContinentChosen(int index) {
    if (filling_ || index < 0) return;
    const int continent = index + 1;
    settings_.WorldCountry = Code(continent, 0).toStdString();
    FillCountries(continent, 0);
}

void PassportWindow::CountryChosen(int index) {
    if (filling_ || index < 0) return;
    settings_.WorldCountry = Code(continent_->currentIndex() + 1, index).toStdString();
}

void PassportWindow::done(int result) {
    CheckFields();
    if (nickCheck_ == kFieldInvalid || cityCheck_ == kFieldInvalid) {
        (nickCheck_ == kFieldInvalid ? nick_ : city_)->setFocus();
        return;
    }
    AuxWindow::done(result);
}

}  // namespace kavra
