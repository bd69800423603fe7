/*
 * Builds the secondary windows' look from the settings and the application folder, reporting a
 * missing library file through the records' error box.
 */
#include "app/window_look.h"

#include "records/records_context.h"
#include "records/records_ui.h"

namespace kavra {

AuxLook AuxLookFor(RecordsContext& records) {
    return AuxLookOf(records.settings, QString::fromStdString(records.AppFolder()), [&records](const QString& file) {
        records.ui.ShowError(records.words.Word("Can`t find the file") + " " + file.toStdString());
    });
}

}  // namespace kavra
