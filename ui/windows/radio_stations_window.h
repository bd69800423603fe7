// The radio window: countries with their flags, the stations of the chosen country, the volume
// buttons with their display, the play picture and the station's logo.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <array>
#include <string>
#include <vector>

#include "ui/extras/radio.h"
#include "ui/windows/aux_window.h"

namespace kavra {

class RadioPicture;

class RadioStationsWindow : public AuxWindow {
    Q_OBJECT

public:
    RadioStationsWindow(const Words& words, Radio& radio, const AuxLook& look, QWidget* parent = nullptr);
    ~RadioStationsWindow() override;

    QComboBox* Countries() const { return countries_; }
    QListWidget* Stations() const { return stations_; }
    CardsButton* VolumeDown() const { return minus_; }
    CardsButton* VolumeUp() const { return plus_; }
    CardsButton* OkButton() const { return ok_; }
    // The play picture: a click toggles the radio.
    QWidget* PlayPicture() const;
    // Names of the pictures shown now.
    QString PlayPictureName() const;
    QString VolumeName() const;
    QString LogoName() const;
    // The logo box as drawn: the frame with the logo inside.
    QImage LogoBox() const;

protected:
    void DesignApplied() override;

private:
    // Fills the stations of the chosen country and selects the current one, or makes the first
    // one current when the list lacks it.
    void FillStations();
    void StationChosen(int row);
    void CountryChosen(int position);
    void Redraw();

    Radio& radio_;
    QComboBox* countries_ = nullptr;
    QListWidget* stations_ = nullptr;
    RadioPicture* play_ = nullptr;
    RadioPicture* volume_ = nullptr;
    RadioPicture* logo_ = nullptr;
    CardsButton* minus_ = nullptr;
    CardsButton* plus_ = nullptr;
    CardsButton* ok_ = nullptr;
    // The listed stations in list order; a choice is found again by its identifier.
    std::vector<RadioStation> listed_;
    // Pictures of the library, read once when the window opens.
    QImage playing_, stopped_, frame_;
    std::array<QImage, 11> volumes_;
    QString logoName_;
};

}  // namespace kavra
