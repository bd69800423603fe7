/*
 * Chooses the colour and the picture behind the menu and the table from the settings. WindowColour
 * works from the settings alone, while LoadWindowBackground first tries the purple design's
 * picture from the graphics library, then the table's own picture loader. When the library's
 * picture is missing, the loader switches the designs back to classic and reports the missing
 * file.
 */
#include "app/window_background.h"

#include <QString>
#include <algorithm>

#include "records/records_context.h"
#include "records/records_ui.h"
#include "records/settings.h"
#include "ui/render/window_design.h"
#include "ui/table/table_pictures.h"

namespace kavra {

QColor WindowColour(const Settings& settings) {
    static const QColor byVariant[] = {QColor(0, 128, 0),   QColor(128, 0, 0), QColor(128, 64, 0), QColor(128, 128, 0),
                                       QColor(0, 128, 128), QColor(0, 0, 128), QColor(128, 0, 128)};
    // Out-of-range variants are clamped, so variant 9 gives index 6, purple-red (128, 0, 128), and
    // -3 gives index 0, green.
    QColor colour = byVariant[std::clamp(settings.BackgroundVariant, 0, 6)];
    if (settings.Background == 0) colour = QColor(0, 128, 0);
    // The purple menu design is checked last, so it wins over both the variant and the plain
    // background.
    if (settings.MainMenuDesign == 1) colour = QColor(120, 0, 200);
    return colour;
}

QImage LoadWindowBackground(RecordsContext& records, const LayoutValues& layout) {
    Settings& settings = records.settings;
    // The purple design's background lives in the graphics library; without it both designs fall
    // back to the classic one.
    if (settings.MainMenuDesign == 1 || settings.TableDesign == 1) {
        const GraphicsLibraryPass library(QString::fromStdString(records.AppFolder()));
        const QImage purple = library.Picture(QString::fromLatin1(kPurpleBackground.data(), kPurpleBackground.size()));
        if (purple.isNull()) {
            const std::string missing = records.words.Word("Can`t find the file") + std::string(" ZuZCGraph1.dll");
            // Clearing both designs here means later calls skip this whole branch, so the error is
            // raised only while a design is still set.
            settings.MainMenuDesign = 0;
            settings.TableDesign = 0;
            settings.AuxWindowsDesign4 = false;
            records.ui.ShowError(missing);
        } else if (settings.MainMenuDesign == 1) {
            // Only the menu design returns here; with just the table design set, the code falls
            // through to the table's loader below.
            return purple.scaled(layout.TableW, layout.TableH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    // The purple picture above is returned even when Background is 0; only the classic path gives
    // the null, plain-colour result.
    if (settings.Background == 0) return QImage();
    // The table's own loader: the same library, picture names and fall-back as the table uses.
    TablePictures pictures;
    pictures.appFolder = QString::fromStdString(records.AppFolder());
    pictures.showMissingLibrary = [&records](const QString& file) {
        records.ui.ShowError(records.words.Word("Can`t find the file") + " " + file.toStdString());
    };
    pictures.LoadBackground(0, settings, layout);
    return pictures.background;
}

}  // namespace kavra
