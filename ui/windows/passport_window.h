// The passport window: the nick, city, country and sex under which world results and chat
// messages go out. It edits the settings directly and cannot be left with an invalid nick or city.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "records/settings.h"
#include "ui/windows/aux_window.h"

namespace kavra {

// The English country names of a continent 1..6 in number order, "Unknown" first. The caller
// supplies them, so this window needs no knowledge of where the tables live.
using CountryNamesOf = std::function<std::vector<std::string>(int continent)>;

inline constexpr int kContinentWords = 6;

class PassportWindow : public AuxWindow {
    Q_OBJECT

public:
    PassportWindow(const Words& words, Settings& settings, CountryNamesOf countryNames, const AuxLook& look,
                   QWidget* parent = nullptr);

    QLineEdit* NickField() const { return nick_; }
    QLineEdit* CityField() const { return city_; }
    QComboBox* ContinentList() const { return continent_; }
    QComboBox* CountryList() const { return country_; }
    QComboBox* SexList() const { return sex_; }
    CardsButton* OkButton() const { return ok_; }
    // The last check of each field (1 invalid, 2 valid with Russian letters, 3 valid) = its lamp.
    int NickCheck() const { return nickCheck_; }
    int CityCheck() const { return cityCheck_; }
    // The lamp picture name of a check result.
    static QString LampName(int check);

    // Every way of closing comes here; it is refused while a field is invalid.
    void done(int result) override;

private:
    void CheckFields();
    void NickEdited();
    void CityEdited();
    void ContinentChosen(int index);
    void CountryChosen(int index);
    void FillCountries(int continent, int number);
    void SetLamp(QLabel* lamp, int check);

    Settings& settings_;
    CountryNamesOf countryNames_;
    QLineEdit* nick_ = nullptr;
    QLineEdit* city_ = nullptr;
    QLabel* nickLamp_ = nullptr;
    QLabel* cityLamp_ = nullptr;
    QComboBox* continent_ = nullptr;
    QComboBox* country_ = nullptr;
    QComboBox* sex_ = nullptr;
    CardsButton* ok_ = nullptr;
    int nickCheck_ = 1;
    int cityCheck_ = 1;
    bool filling_ = false;
};

}  // namespace kavra
