#include "app/window_background.h"

#include <algorithm>

#include "records/records_context.h"
#include "records/records_ui.h"
#include "records/settings.h"
#include "ui/render/pictures.h"
#include "ui/render/window_design.h"

namespace kavra {

QColor WindowColour(const Settings& settings) {
    static const QColor byVariant[] = {QColor(0, 128, 0),   QColor(128, 0, 0), QColor(128, 64, 0), QColor(128, 128, 0),
                                       QColor(0, 128, 128), QColor(0, 0, 128), QColor(128, 0, 128)};
    QColor colour = byVariant[std::clamp(settings.BackgroundVariant, 0, 6)];
    if (settings.Background == 0) colour = QColor(0, 128, 0);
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
            settings.MainMenuDesign = 0;
            settings.TableDesign = 0;
            settings.AuxWindowsDesign4 = false;
            records.ui.ShowError(missing);
        } else if (settings.MainMenuDesign == 1) {
            return purple.scaled(layout.TableW, layout.TableH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    if (settings.Background == 0) return QImage();
    // Only the built-in green baize is part of the program; the others need "ZuZBackG03.dll".
    if (settings.Background != 2 || settings.BackgroundVariant != 0) {
        settings.Background = 2;
        settings.BackgroundVariant = 0;
        records.ui.ShowError(records.words.Word("Can`t find the file") + std::string(" ZuZBackG03.dll"));
    }
    if (layout.WindowSize == kSmallWindowSize) return Picture(QStringLiteral("FonG"));
    const QImage large = Picture(QStringLiteral("FonGB"));
    const QImage source = large.isNull() ? Picture(QStringLiteral("FonG")) : large;
    return source.isNull()
               ? QImage()
               : source.scaled(layout.TableW, layout.TableH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace kavra
