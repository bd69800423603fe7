#include "ui/windows/aux_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextEdit>

#include "records/settings.h"
#include "ui/layout/window_layout.h"
#include "ui/render/contrast.h"
#include "ui/render/fonts.h"
#include "ui/render/pictures.h"
#include "ui/render/window_design.h"

namespace kavra {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// The height of a design-3 ribbon, read from its name ("GLenta280x090" is 90 high).
int LentaHeight(std::string_view lenta) {
    const QString name = Text(lenta);
    const int x = name.indexOf(QLatin1Char('x'));
    return x < 0 ? kDesign1HeadingHeight : name.mid(x + 1).toInt();
}

// The colour a control had before a design changed it, kept on the control.
constexpr const char* kOwnInkProperty = "kavraOwnInk";
constexpr const char* kOwnButtonInkProperty = "kavraOwnButtonInk";

// The font a window gave a text's widget, and the smaller one the fitting chose for it.
constexpr const char* kOwnFontProperty = "kavraOwnFont";
constexpr const char* kFittedFontProperty = "kavraFittedFont";

// The width a widget's one-line text may take, or -1 for a widget whose text is not of one line.
int OneLineRoom(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (label->wordWrap() || rich || !label->pixmap().isNull() || label->text().contains(QLatin1Char('\n')))
            return -1;
        return label->contentsRect().width() - 2 * label->margin();
    }
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    const bool check = qobject_cast<const QCheckBox*>(widget) != nullptr;
    if (!button || (!check && !qobject_cast<const QRadioButton*>(widget))) return -1;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()
        ->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button)
        .width();
}

QString OneLineText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

// Text halfway between its colour and the ground: still legible, plainly not in use.
QColor DisabledInk(const QColor& ink, const QColor& ground) {
    return QColor((ink.red() + ground.red()) / 2, (ink.green() + ground.green()) / 2, (ink.blue() + ground.blue()) / 2);
}

// Icon timer intervals of the speed window by game speed 1..6.
constexpr int kSpeedIconIntervals[] = {110, 95, 80, 65, 40, 25};

}  // namespace

int ChosenDesign(bool design4, int design) {
    if (design4) return 4;
    return design >= 1 && design <= 3 ? design : 2;
}

AuxLook AuxLookOf(Settings& settings, const QString& appFolder, MissingLibrary missingLibrary) {
    AuxLook look;
    look.smallFontName = QString::fromStdString(settings.FontSmallName);
    look.largeFontName = QString::fromStdString(settings.FontLargeName);
    look.smallFontScale = settings.FontSmallScale;
    look.largeFontScale = settings.FontLargeScale;
    look.newButtons = settings.NewButtons;
    look.design4 = settings.AuxWindowsDesign4;
    look.design = settings.AuxWindowsDesign;
    look.settings = &settings;
    look.gameSpeed = settings.GameSpeed;
    look.language = EffectiveLanguage(settings.Language);
    look.appFolder = appFolder.isEmpty() ? QCoreApplication::applicationDirPath() : appFolder;
    look.missingLibrary = std::move(missingLibrary);
    return look;
}

void FitTextsToPlaces(QWidget* root) {
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        const int room = OneLineRoom(widget);
        if (room <= 0) continue;
        // A font set since the last fitting is the window's own choice.
        const QVariant fitted = widget->property(kFittedFontProperty);
        if (!fitted.isValid() || fitted.value<QFont>() != widget->font()) {
            widget->setProperty(kOwnFontProperty, widget->font());
        }
        const QFont own = widget->property(kOwnFontProperty).value<QFont>();
        const QFont font = FontFittingWidth(own, OneLineText(widget), room, kSmallestFittedText);
        widget->setFont(font);
        widget->setProperty(kFittedFontProperty, font);
    }
}

QString WordText(const Words& words, std::string_view key) { return QString::fromStdString(words.Word(key)); }

QString RussianSlotWord(const Words& words, std::string_view key) {
    return QString::fromStdString(words.WordIn(1, key));
}

AuxWindow::AuxWindow(const AuxLook& look, const HeadingSpec& heading, int clientWidth, int panelHeight, QWidget* parent)
    : QDialog(parent),
      look_(look),
      heading_(heading),
      pictures_(FindWindowPictures(heading.code.toStdString())),
      clientWidth_(clientWidth),
      panelHeight_(panelHeight) {
    setModal(true);
    design_ = ChosenDesign(look_.design4, look_.design);
    panel_ = new QWidget(this);
    LoadDesignPictures();
    setFixedSize(clientWidth_, ClientHeightOf(design_));
    panel_->setGeometry(0, PanelTop(), clientWidth_, ClientHeightOf(design_) - PanelTop());
    connect(&iconTimer_, &QTimer::timeout, this, &AuxWindow::IconTick);
    salute_ = new TouchSalute(look_.appFolder, this);
    if (pictures_ && Listed(pictures_->code, kIconFromCreation)) StartIconTimer();
}

void AuxWindow::StartIconTimer() {
    if (design_ != 4 || !pictures_ || pictures_->iconFrames <= 0 || iconStrip_.isNull()) return;
    iconTimer_.start(pictures_->iconIntervalMs > 0 ? pictures_->iconIntervalMs : SpeedIconIntervalMs(look_.gameSpeed));
}

bool AuxWindow::SalutesOnButtons() const {
    return look_.settings && look_.settings->SaluteOnButtons && pictures_ && Listed(pictures_->code, kSalutingWindows);
}

void AuxWindow::SaluteThen(std::function<void()> work) {
    if (SalutesOnButtons()) {
        salute_->PlayAtPointer(std::move(work));
    } else if (work) {
        work();
    }
}

void AuxWindow::done(int result) {
    if (closePending_) return;  // the window closes when the burst ends
    if (SalutesOnButtons() && qobject_cast<QAbstractButton*>(sender())) {
        closePending_ = true;
        salute_->PlayAtPointer([this, result] {
            closePending_ = false;
            QDialog::done(result);
        });
        return;
    }
    QDialog::done(result);
}

void AuxWindow::LoadDesignPictures() {
    if (!pictures_) return;
    // One pass over the library for every picture the window may show.
    const GraphicsLibraryPass library(look_.appFolder);
    background_ = library.Picture(Text(pictures_->background));
    LoadLanguagePictures(library);
    iconStrip_ = library.Picture(Text(pictures_->icon));
    if (design_ == 4 && !pictures_->background.empty() && background_.isNull()) SwitchToDesign2();
}

void AuxWindow::LoadLanguagePictures(const GraphicsLibraryPass& library) {
    const QString code = QString::fromLatin1(ImageLanguageCode(look_.language).data());
    lettered_ = QImage();
    if (HasOwnLanguageTitle(*pictures_, look_.language))
        lettered_ = library.Picture(QString::fromStdString(OwnLanguageTitle(pictures_->lettered, look_.language)));
    if (lettered_.isNull())
        lettered_ = library.Picture(Text(pictures_->lettered) + (pictures_->letteredLanguage ? code : QString()));
    headingPicture_ = library.Picture(Text(pictures_->heading) + (pictures_->headingLanguage ? code : QString()));
}

void AuxWindow::ReloadLanguagePictures(int language) {
    look_.language = EffectiveLanguage(language);
    if (!pictures_) return;
    LoadLanguagePictures(GraphicsLibraryPass(look_.appFolder));
    // A heading picture missing in the new language puts the window in design 2, as at creation.
    if (isVisible()) ApplyDesign();
    update();
}

void AuxWindow::SwitchToDesign2() {
    if (look_.settings) {
        look_.settings->AuxWindowsDesign4 = false;
        look_.settings->AuxWindowsDesign = 2;
    }
    look_.design4 = false;
    look_.design = 2;
    design_ = 2;
    if (look_.missingLibrary) look_.missingLibrary(Text(kGraphicsLibraryFile));
}

void AuxWindow::SetClientHeights(int design1, int design2, int design3) {
    clientHeights_[1] = design1;
    clientHeights_[2] = design2;
    clientHeights_[3] = design3;
    setFixedSize(clientWidth_, ClientHeightOf(design_));
    panel_->setGeometry(0, PanelTop(), clientWidth_, ClientHeightOf(design_) - PanelTop());
}

int AuxWindow::HeadingHeight() const {
    switch (design_) {
        case 2:
            return kDesign2HeadingHeight;
        case 3:
        case 4:
            return pictures_ ? LentaHeight(pictures_->lenta) : kDesign2HeadingHeight;
        default:
            return kDesign1HeadingHeight;
    }
}

// Design 4 keeps the layout of design 3: its lettered title at (0, 0) is the one design 3 draws over
// its ribbon, and needs the same room.
int AuxWindow::PanelTopOf(int design) const {
    if (design == 4) design = 3;
    if (design < 1 || design > 3) design = 1;
    int heading = kDesign1HeadingHeight;
    if (design == 2) heading = kDesign2HeadingHeight;
    if (design == 3) heading = pictures_ ? LentaHeight(pictures_->lenta) : kDesign2HeadingHeight;
    return heading + kPanelGap[static_cast<std::size_t>(design)];
}

int AuxWindow::ClientHeightOf(int design) const {
    if (design == 4) design = 3;
    if (design < 1 || design > 3) design = 1;
    if (clientHeights_[design] > 0) return clientHeights_[design];
    return PanelTopOf(design) + panelHeight_;
}

QColor AuxWindow::Ink(const QColor& designColour) const {
    if (design_ != 4) return designColour;
    const bool blue = designColour.blue() > designColour.red() && designColour.blue() > designColour.green();
    if (blue) return kDesign4TextColour;
    if (designColour.red() >= 180 && designColour.green() < 120) return designColour;  // warnings stay red
    return designColour.lightness() < 160 ? QColor(Qt::yellow) : designColour;
}

QColor AuxWindow::Ink(const QColor& designColour, const QColor& ground) const {
    // A label that took the dark design's yellow from the window keeps it only on a dark ground;
    // on a light page of its own it reads in the light designs' print.
    const QColor print = QApplication::palette().color(QPalette::WindowText);
    return ReadableInk(ReadableInk(Ink(designColour), designColour, ground), print, ground);
}

QColor AuxWindow::GroundOf(const QWidget* widget) const {
    for (const QWidget* w = widget ? widget->parentWidget() : nullptr; w && w != this; w = w->parentWidget()) {
        if (w->autoFillBackground()) return w->palette().color(w->backgroundRole());
    }
    return design_ == 4 ? QColor(Qt::black) : palette().color(QPalette::Window);
}

int AuxWindow::SpeedIconIntervalMs(int gameSpeed) { return kSpeedIconIntervals[std::clamp(gameSpeed, 1, 6) - 1]; }

void AuxWindow::SetHeadingTitle(const QString& title) {
    heading_.title = title;
    update();
}

QFont AuxWindow::SmallFont(int size, bool bold) const {
    return PixelFont(look_.smallFontName, FontSize(size, look_.smallFontScale), bold);
}

QFont AuxWindow::LargeFont(int size, bool bold) const {
    return PixelFont(look_.largeFontName, FontSize(size, look_.largeFontScale), bold);
}

CardsButton* AuxWindow::MakeButton(const QString& text, const QRect& geometry) {
    auto* button = new CardsButton(panel_);
    button->setGeometry(geometry);
    button->setText(text);
    button->SetColorSB(DRed);
    button->SetFontColor(Qt::white);
    button->SetColorMouse(Qt::yellow);
    button->SetNata(look_.newButtons);
    button->setFont(LargeFont(22, true));
    return button;
}

QLabel* AuxWindow::MakeLabel(const QString& text, const QRect& geometry, const QColor& colour, int fontSize,
                             bool bold) {
    auto* label = new QLabel(text, panel_);
    label->setGeometry(geometry);
    label->setFont(SmallFont(fontSize, bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

void AuxWindow::showEvent(QShowEvent* event) {
    ApplyDesign();
    QDialog::showEvent(event);
}

void AuxWindow::hideEvent(QHideEvent* event) {
    iconTimer_.stop();
    QDialog::hideEvent(event);
}

void AuxWindow::ApplyDesign() {
    if (look_.settings) {
        look_.design4 = look_.settings->AuxWindowsDesign4;
        look_.design = look_.settings->AuxWindowsDesign;
        look_.gameSpeed = look_.settings->GameSpeed;
    }
    design_ = ChosenDesign(look_.design4, look_.design);
    if (design_ == 4 && pictures_ && pictures_->background.empty()) {
        // A window without a dark design keeps its light one.
        design_ = ChosenDesign(false, look_.design);
    }
    if (design_ == 4 && background_.isNull()) SwitchToDesign2();
    // The heading picture of design 1 comes from the library: without it the windows switch to 2.
    if (design_ == 1 && pictures_ && headingPicture_.isNull()) SwitchToDesign2();
    setFixedSize(clientWidth_, ClientHeightOf(design_));
    panel_->setGeometry(0, PanelTop(), clientWidth_, ClientHeightOf(design_) - PanelTop());
    StyleControls();
    DesignApplied();
    FitTextsToPlaces(this);
    // A window whose icon has run since its creation goes on from the frame it has reached.
    if (!iconTimer_.isActive() || design_ != 4) {
        iconCounter_ = 0;
        iconFrames_.clear();
        iconTimer_.stop();
        StartIconTimer();
    }
    update();
}

void AuxWindow::StyleControls() {
    const bool dark = design_ == 4;
    QPalette palette = QApplication::palette();
    if (dark) {
        palette.setColor(QPalette::Window, Qt::black);
        palette.setColor(QPalette::WindowText, Qt::yellow);
        palette.setColor(QPalette::Base, kDesign4EditColour);
        palette.setColor(QPalette::AlternateBase, kDesign4EditColour.darker(120));
        palette.setColor(QPalette::Text, Qt::yellow);
        palette.setColor(QPalette::Button, QColor(40, 10, 60));
        palette.setColor(QPalette::ButtonText, kDesign4TextColour);
        palette.setColor(QPalette::Highlight, kDesign4TextColour);
        palette.setColor(QPalette::HighlightedText, Qt::black);
    } else {
        palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    }
    setPalette(palette);
    setAutoFillBackground(true);
    // Labels and the texts of check boxes and option buttons.
    for (QWidget* label : findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(label) && !qobject_cast<QCheckBox*>(label) && !qobject_cast<QRadioButton*>(label))
            continue;
        if (!label->property(kOwnInkProperty).isValid()) {
            label->setProperty(kOwnInkProperty, label->palette().color(QPalette::Active, QPalette::WindowText));
        }
        QPalette own = label->palette();
        const QColor ground = GroundOf(label);
        const QColor ink = Ink(label->property(kOwnInkProperty).value<QColor>(), ground);
        own.setColor(QPalette::WindowText, ink);
        // A control that cannot be used now greys its caption with its mark, so the whole of it
        // reads as unavailable.
        own.setColor(QPalette::Disabled, QPalette::WindowText, DisabledInk(ink, ground));
        label->setPalette(own);
    }
    // Edit fields take the design-4 edit colour; lists and grids a dark ground that keeps long
    // tables readable. Widgets that set their own palette are overridden only in these roles.
    const QColor listGround = dark ? QColor(26, 6, 42) : palette.color(QPalette::Base);
    for (QWidget* widget : findChildren<QWidget*>()) {
        const bool edit = qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
                          qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                          qobject_cast<QAbstractSpinBox*>(widget);
        const bool list = !edit && qobject_cast<QAbstractItemView*>(widget);
        // A page that draws its own light ground and dark text (the manual) keeps them.
        if ((!edit && !list) || widget->property(kOwnGroundProperty).toBool()) continue;
        QPalette own = widget->palette();
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Window, QPalette::WindowText, QPalette::Button,
                                               QPalette::ButtonText, QPalette::HighlightedText}) {
            own.setColor(role, palette.color(role));
        }
        own.setColor(QPalette::Base, list ? listGround : palette.color(QPalette::Base));
        own.setColor(QPalette::AlternateBase, list ? listGround.lighter(130) : palette.color(QPalette::AlternateBase));
        own.setColor(QPalette::Highlight, dark && list ? kDesign4EditColour : palette.color(QPalette::Highlight));
        if (dark && list) own.setColor(QPalette::HighlightedText, Qt::yellow);
        if (dark) {
            // A field that cannot be used now stays purple, only dimmer, instead of turning light grey.
            own.setColor(QPalette::Disabled, QPalette::Base, list ? listGround : kDesign4EditColour.darker(190));
            own.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 128, 150));
            own.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(150, 128, 150));
            own.setColor(QPalette::Disabled, QPalette::Button, QColor(40, 10, 60));
        }
        widget->setPalette(own);
    }
    for (CardsButton* button : findChildren<CardsButton*>()) {
        if (button->ColorSB() != DRed && button->ColorSB() != DCards) continue;  // buttons of their own colour
        if (!button->property(kOwnButtonInkProperty).isValid()) {
            button->setProperty(kOwnButtonInkProperty, button->FontColor());
        }
        button->SetColorSB(dark ? DCards : DRed);
        button->SetFontColor(dark ? kDesign4TextColour : button->property(kOwnButtonInkProperty).value<QColor>());
    }
}

QRect AuxWindow::HeadingRect() const {
    return QRect(kHeadingLeft, 0, clientWidth_ - 2 * kHeadingLeft, HeadingHeight());
}

QPoint AuxWindow::Offset(int x, int y, int pictureWidth) const {
    const QRect heading = HeadingRect();
    if (x == kCentred) return QPoint(heading.left() + (heading.width() - pictureWidth) / 2, y);
    return QPoint(heading.left() + x, y);
}

namespace {
// Room the plate keeps at each end for its rounded corner and ornament.
constexpr int kTitlePlateMargin = 18;
constexpr int kTitleDesignSize = 40;
}  // namespace

QRect AuxWindow::TitlePlate() const {
    const QString ribbon = pictures_ ? Text(pictures_->ribbon) : QString();
    const QImage picture = Picture(ribbon);
    if (picture.isNull()) return QRect(0, 0, width(), kDesign2HeadingHeight);
    return QRect(Offset(pictures_->ribbonX, 0, picture.width()), picture.size());
}

QFont AuxWindow::TitleFont() const {
    const QRect plate = TitlePlate();
    QFont font = SmallFont(kTitleDesignSize, true);
    // A large font scale would make the letters taller than the plate.
    while (font.pixelSize() > 6 && QFontMetrics(font).height() > plate.height() - 2) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    // The title is centred over the heading, so the plate side nearer the centre limits its width.
    const int centre = HeadingRect().center().x() + 1;
    const int halfRoom = std::min(centre - plate.left(), plate.left() + plate.width() - centre) - kTitlePlateMargin;
    const int shadow = 1;
    return FontFittingWidth(font, heading_.title.toUpper(), 2 * halfRoom - shadow);
}

QRect AuxWindow::TitleRect() const {
    const QRect plate = TitlePlate();
    const QFontMetrics metrics(TitleFont());
    const int height = metrics.height() + 1;
    const int titleY = pictures_ ? pictures_->titleY : 10;
    // A smaller title keeps the design title's vertical centre, inside the plate.
    const int designCentre = titleY + QFontMetrics(SmallFont(kTitleDesignSize, true)).height() / 2;
    const int top = std::clamp(designCentre - height / 2, plate.top(), plate.top() + plate.height() - height);
    const int textWidth = metrics.horizontalAdvance(heading_.title.toUpper());
    const QRect heading = HeadingRect();
    return QRect(heading.left() + (heading.width() - textWidth) / 2, top, textWidth + 1, height);
}

QList<QPoint> AuxWindow::IconPositions() const {
    QList<QPoint> positions;
    if (!pictures_ || pictures_->iconFrames == 0) return positions;
    const auto inside = [this](QPoint at) {
        return QPoint(std::min(at.x(), width() - kWindowIconSize - 10),
                      std::min(at.y(), height() - kWindowIconSize - 10));
    };
    positions << inside(QPoint(pictures_->iconX, pictures_->iconY));
    // The history window shows the strip twice, in both top corners.
    if (pictures_->code == "History")
        positions << inside(QPoint(width() - pictures_->iconX - kWindowIconSize, pictures_->iconY));
    return positions;
}

void AuxWindow::IconTick() {
    if (design_ != 4 || !pictures_ || pictures_->iconFrames <= 0) return;
    const QList<QPoint> positions = IconPositions();
    iconFrames_.clear();
    // The icons share one counter: each takes the next frame, so the strip runs ahead by as many
    // frames per tick as the window has icons.
    for (const QPoint& at : positions) {
        iconCounter_ = iconCounter_ % pictures_->iconFrames + 1;
        iconFrames_ << iconCounter_;
        update(QRect(at, QSize(kWindowIconSize, kWindowIconSize)));
    }
}

void AuxWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (design_ == 4) {
        // A background of another size (a window that grew) is stretched over the client.
        if (background_.size() == size()) painter.drawImage(0, 0, background_);
        else painter.drawImage(rect(), background_);
        if (!lettered_.isNull()) painter.drawImage(0, 0, lettered_);
        const QList<QPoint> positions = IconPositions();
        for (int i = 0; i < positions.size(); ++i) {
            const int frame = i < iconFrames_.size() ? iconFrames_[i] : i + 1;
            painter.drawImage(positions[i], iconStrip_,
                              QRect((frame - 1) * kWindowIconSize, 0, kWindowIconSize, kWindowIconSize));
        }
        return;
    }
    const QRect heading = HeadingRect();
    const QColor face = QApplication::palette().color(QPalette::Button);
    painter.fillRect(QRect(0, 0, width(), heading.height()), face);
    // The panel's etched frame.
    const QRect panelFrame(kHeadingLeft - 2, PanelTop() - 2, width() - 2 * kHeadingLeft + 3, height() - PanelTop());
    painter.setPen(face.darker(135));
    painter.drawRoundedRect(panelFrame, 4, 4);
    painter.setPen(face.lighter(125));
    painter.drawRoundedRect(panelFrame.translated(1, 1), 4, 4);
    if (!pictures_) return;
    if (design_ == 1) {
        // DrawHeading: the picture was loaded with the window; design 1 is not shown without it.
        painter.drawImage(Offset(pictures_->headingX, 0, headingPicture_.width()), headingPicture_);
    } else if (design_ == 2) {
        const QImage ribbon = Picture(Text(pictures_->ribbon));
        if (!ribbon.isNull()) painter.drawImage(TitlePlate().topLeft(), ribbon);
        painter.setFont(TitleFont());
        ShadowText(heading_.title.toUpper(), heading.left(), heading.right() + 1, 'c', QColor(255, 255, 0), painter,
                   TitleRect().top());
    } else {
        const QImage lenta = Picture(Text(pictures_->lenta));
        if (!lenta.isNull()) painter.drawImage(Offset(pictures_->lentaX, 0, lenta.width()), lenta);
        if (!lettered_.isNull())
            painter.drawImage(Offset(pictures_->letteredX, pictures_->letteredY, lettered_.width()), lettered_);
    }
}

}  // namespace kavra
