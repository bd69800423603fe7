/*
 * Lets the player choose a radio country and station, start or stop playing and step the volume,
 * all through the shared Radio object. The pictures for play, stop, the logo frame and the volume
 * steps are read once when the window is built. The station list is read again for each country.
 * The window writes choices into Radio and redraws itself whenever Radio emits Changed, so its
 * look always follows the radio's state, not its own clicks. FillStations needs the country list's
 * current index to be set first; the constructor does that before calling it.
 */
#include "ui/windows/radio_stations_window.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/render/flags_faces.h"
#include "ui/windows/country_lists.h"

namespace kavra {

namespace {

// Client 330 wide; the controls stand in the panel below the heading (design 1 coordinates).
constexpr int kClientWidth = 330;
constexpr int kPanelHeight = 240;
constexpr int kListLeft = 5;
constexpr int kListWidth = 135;
constexpr int kCountriesTop = 2;
constexpr int kCountriesHeight = 24;
constexpr int kStationsTop = 30;
constexpr int kStationsHeight = 152;
// Centres the logo box in the width left beside the lists: 140 + (330 - 10 - 140 - 180) / 2 = 140,
// so there is no spare room.
constexpr int kLogoLeft = 140 + (kClientWidth - 10 - 140 - 180) / 2;
constexpr int kLogoTop = 2;
constexpr int kLogoBoxSize = 180;
constexpr int kLogoInset = 15;
constexpr int kControlsTop = 192;
constexpr int kPlayWidth = 96;
constexpr int kPlayHeight = 48;
constexpr int kStepButtonSize = 26;
constexpr int kVolumeWidth = 84;
constexpr int kVolumeHeight = 28;

}  // namespace

// A picture that fills its box; a click on it is reported.
class RadioPicture : public QWidget {
public:
    // With a callback the cursor shows a pointing hand; without one the picture is only shown.
    RadioPicture(QWidget* parent, std::function<void()> clicked = {}) : QWidget(parent), clicked_(std::move(clicked)) {
        if (clicked_) setCursor(Qt::PointingHandCursor);
    }
    void SetImage(const QImage& image) {
        image_ = image;
        update();
    }
    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Drawn unscaled from the top-left corner, so a picture larger than the widget is cut off.
        if (!image_.isNull()) painter.drawImage(0, 0, image_);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Only a left press with a callback is consumed; other presses go to the normal handling.
        if (event->button() == Qt::LeftButton && clicked_) {
            event->accept();
            clicked_();
            return;
        }
        QWidget::mousePressEvent(event);
    }

private:
    QImage image_;
    std::function<void()> clicked_;
};

RadioStationsWindow::RadioStationsWindow(const Words& words, Radio& radio, const AuxLook& look, QWidget* parent)
    : AuxWindow(look, {QStringLiteral("Radio"), WordText(words, "Radio")}, kClientWidth, kPanelHeight, parent),
      radio_(radio) {
    setWindowTitle(WordText(words, "Radio"));
    {
        // The block limits the library object to the picture reads; Redraw opens its own when it
        // needs a logo.
        const RadioLibraryPass library(radio_.AppFolder());
        playing_ = library.Picture(QStringLiteral("RRADIO_MAING"));
        stopped_ = library.Picture(QStringLiteral("RRADIO_MAINR"));
        frame_ = library.Picture(QStringLiteral("RRADIO_RAMKA"));
        // One picture for each displayed step from 0 up to the step of the maximum volume, found
        // by the volume step times kRadioVolumeStep.
        for (int step = 0; step <= VolumeDisplayStep(kRadioMaxVolume); ++step) {
            volumes_[static_cast<std::size_t>(step)] = library.Picture(VolumePictureName(step * kRadioVolumeStep));
        }
    }

    countries_ = new QComboBox(Panel());
    StyleCountryList(countries_);
    for (const RadioCountry& country : kRadioCountries) {
        // The flag code is kept as the item's data beside its name and flag icon.
        const QString flag = QString::fromLatin1(country.flag.data(), static_cast<qsizetype>(country.flag.size()));
        countries_->addItem(QIcon(QPixmap::fromImage(FlagPicture(country.flag))),
                            QString::fromLatin1(country.name.data(), static_cast<qsizetype>(country.name.size())),
                            flag);
    }
    // Set before FillStations, which reads the stations of the current index. Setting it from code
    // does not emit activated.
    countries_->setCurrentIndex(radio_.State().countryPosition);
    stations_ = new QListWidget(Panel());
    stations_->setIconSize(QSize(kFlagWidth, kFlagHeight));
    stations_->setFont(SmallFont(12));
    // Long names are shortened with an ellipsis and read in full in their hint.
    stations_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stations_->setTextElideMode(Qt::ElideRight);
    play_ = new RadioPicture(Panel(), [this] { radio_.Toggle(); });
    volume_ = new RadioPicture(Panel());
    logo_ = new RadioPicture(Panel());
    minus_ = MakeButton(QStringLiteral("-"), QRect());
    plus_ = MakeButton(QStringLiteral("+"), QRect());
    ok_ = MakeButton(WordText(words, "Ok"), QRect());
    ok_->setDefault(true);

    // activated fires only on the user's choice, so the index set above does not write back into
    // Radio.
    connect(countries_, &QComboBox::activated, this, &RadioStationsWindow::CountryChosen);
    connect(stations_, &QListWidget::currentRowChanged, this, &RadioStationsWindow::StationChosen);
    connect(minus_, &QPushButton::clicked, this, [this] { radio_.ChangeVolume(-1); });
    connect(plus_, &QPushButton::clicked, this, [this] { radio_.ChangeVolume(+1); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // Every change in Radio, including those made from this window, comes back through Redraw.
    connect(&radio_, &Radio::Changed, this, &RadioStationsWindow::Redraw);

    DesignApplied();
    FillStations();
    Redraw();
}

RadioStationsWindow::~RadioStationsWindow() = default;

QWidget* RadioStationsWindow::PlayPicture() const { return play_; }

QString RadioStationsWindow::PlayPictureName() const {
    return radio_.Playing() ? QStringLiteral("RRADIO_MAING") : QStringLiteral("RRADIO_MAINR");
}

QString RadioStationsWindow::VolumeName() const { return VolumePictureName(radio_.State().volume); }

QString RadioStationsWindow::LogoName() const { return logoName_; }

QImage RadioStationsWindow::LogoBox() const { return logo_->Image(); }

void RadioStationsWindow::DesignApplied() {
    // Designs 2 and 3 have a taller heading: the panel moves, the controls keep their places in it.
    countries_->setGeometry(kListLeft, kCountriesTop, kListWidth, kCountriesHeight);
    stations_->setGeometry(kListLeft, kStationsTop, kListWidth, kStationsHeight);
    logo_->setGeometry(kLogoLeft, kLogoTop, kLogoBoxSize, kLogoBoxSize);
    play_->setGeometry(kListLeft, kControlsTop, kPlayWidth, kPlayHeight);
    // Centred on the 48-high play picture: the volume row starts at 192 + 10 = 202 and the buttons
    // at 192 + 11 = 203.
    const int volumeRowTop = kControlsTop + (kPlayHeight - kVolumeHeight) / 2;
    const int buttonTop = kControlsTop + (kPlayHeight - kStepButtonSize) / 2;
    int x = kListLeft + kPlayWidth + 8;
    minus_->setGeometry(x, buttonTop, kStepButtonSize, kStepButtonSize);
    x += kStepButtonSize + 3;
    volume_->setGeometry(x, volumeRowTop, kVolumeWidth, kVolumeHeight);
    x += kVolumeWidth + 3;
    plus_->setGeometry(x, buttonTop, kStepButtonSize, kStepButtonSize);
    x += kStepButtonSize + 8;
    // With the layout above x ends at 259, so OK is 330 - 10 - 5 - 259 = 56 wide.
    ok_->setGeometry(x, buttonTop - 2, kClientWidth - 10 - kListLeft - x, kStepButtonSize + 4);
}

void RadioStationsWindow::CountryChosen(int position) {
    radio_.SetCountryPosition(position);
    FillStations();
}

void RadioStationsWindow::FillStations() {
    // An index of -1, when no country is current, falls back to the first country.
    const int position = std::clamp(countries_->currentIndex(), 0, kRadioCountryCount - 1);
    const RadioCountry& country = kRadioCountries[static_cast<std::size_t>(position)];
    const QIcon flag(QPixmap::fromImage(FlagPicture(country.flag)));
    listed_.clear();
    // Keeps clear() and setCurrentRow() from calling StationChosen while the list is rebuilt.
    const QSignalBlocker quiet(stations_);
    stations_->clear();
    int current = -1;
    // An unreadable list leaves the window's lists empty.
    for (RadioStation& station : ReadStationList(radio_.ListPath())) {
        if (station.countryCode != country.code) continue;
        // The first station whose name matches the radio's current one becomes the selected row.
        if (current < 0 && station.name == radio_.State().name) current = static_cast<int>(listed_.size());
        auto* item = new QListWidgetItem(flag, QString::fromStdString(station.name));
        item->setToolTip(item->text());
        stations_->addItem(item);
        listed_.push_back(std::move(station));
    }
    if (listed_.empty()) return;
    if (current >= 0) {
        // The current station is only marked. With signals blocked the radio is not told again.
        stations_->setCurrentRow(current);
        return;
    }
    stations_->setCurrentRow(0);
    // A country without the current station switches the radio to its first station.
    radio_.ChooseStation(listed_.front());
}

void RadioStationsWindow::StationChosen(int row) {
    if (row < 0 || row >= static_cast<int>(listed_.size())) return;
    const std::string id = listed_[static_cast<std::size_t>(row)].id;
    // The first listed station with the same id is the one chosen.
    for (const RadioStation& station : listed_) {
        if (station.id == id) {
            radio_.ChooseStation(station);
            return;
        }
    }
}

void RadioStationsWindow::Redraw() {
    play_->SetImage(radio_.Playing() ? playing_ : stopped_);
    volume_->SetImage(volumes_[static_cast<std::size_t>(VolumeDisplayStep(radio_.State().volume))]);
    stations_->setToolTip(QString::fromStdString(radio_.State().name));
    const QString wanted = QString::fromStdString(radio_.State().logo);
    // The logo box is rebuilt only when the logo name changes or no box has been drawn yet, so
    // volume and play changes skip the file reads.
    if (wanted == logoName_ && !logo_->Image().isNull()) return;
    logoName_ = wanted;
    QImage box(kLogoBoxSize, kLogoBoxSize, QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::transparent);
    QPainter painter(&box);
    painter.drawImage(0, 0, frame_);
    const RadioLibraryPass library(radio_.AppFolder());
    QImage logo = library.Picture(logoName_);
    // A logo that cannot be read falls back to the default logo picture.
    if (logo.isNull()) logo = library.Picture(QString::fromLatin1(kRadioDefaultLogo));
    painter.drawImage(kLogoInset, kLogoInset, logo);
    painter.end();
    logo_->SetImage(box);
}

}  // namespace kavra
