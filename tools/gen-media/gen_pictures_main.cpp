// Makes the built-in flag lists, language flags, faces and red pointers as PNG files.
//
//   kavra-gen-media-pictures --countries FILE --system-flags DIR --own-flags DIR --out DIR

#include <QDir>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <string>

#include "country_table.h"
#include "flag_pictures.h"
#include "icon_pictures.h"
#include "picture_tools.h"

namespace {

// Prints the message after the tool's name on standard error and returns exit status 1, so each
// failure below can end main with a single return.
int Fail(const QString& message) {
    std::fprintf(stderr, "kavra-gen-media-pictures: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QString countriesPath, systemFlags, ownFlags, outDir;
    // Options come as flag and value pairs, so the index steps by two; a flag given twice keeps
    // its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (option == "--countries") countriesPath = value;
        else if (option == "--system-flags") systemFlags = value;
        else if (option == "--own-flags") ownFlags = value;
        else if (option == "--out") outDir = value;
        else return Fail("unknown option " + QString::fromStdString(option));
    }
    // All four options are required, since no path has a default.
    if (countriesPath.isEmpty() || systemFlags.isEmpty() || ownFlags.isEmpty() || outDir.isEmpty()) {
        return Fail("usage: --countries FILE --system-flags DIR --own-flags DIR --out DIR");
    }
    if (!QDir().mkpath(outDir)) return Fail("cannot create " + outDir);
    const QDir out(outDir);
    QString error;

    kavra::media::CountryTable table;
    std::string tableError;
    if (!kavra::media::ReadCountryTable(countriesPath.toStdString(), table, tableError)) {
        return Fail(QString::fromStdString(tableError));
    }
    // Continents are numbered from 1 but the table's lists are indexed from 0, so continent 1
    // reads continents[0]; FlagListName gives each list's file name.
    for (int continent = 1; continent <= kavra::media::kContinentCount; ++continent) {
        QImage strip;
        if (!kavra::media::MakeFlagStrip(table.continents[continent - 1], systemFlags, ownFlags, strip, error) ||
            !kavra::media::SavePng(
                strip, out.filePath(QString::fromStdString(kavra::media::FlagListName(continent)) + ".png"), error)) {
            return Fail(error);
        }
    }

    // Each code becomes FlagO<code>.png, for example FlagOEng.png; a null image means there is no
    // drawing for that code, and the run stops.
    for (const char* code : {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Jap", "Kor"}) {
        const QImage flag = kavra::media::MakeLanguageFlag(code);
        if (flag.isNull()) return Fail(QString("no drawing for flag ") + code);
        if (!kavra::media::SavePng(flag, out.filePath(QString("FlagO") + code + ".png"), error)) return Fail(error);
    }

    if (!kavra::media::SavePng(kavra::media::MakeFace(false), out.filePath("FaceMan16.png"), error) ||
        !kavra::media::SavePng(kavra::media::MakeFace(true), out.filePath("FaceWoman16.png"), error)) {
        return Fail(error);
    }

    // One list of pointers both names the PNG files and feeds the hot spot table, so the two
    // always agree.
    const auto cursors = kavra::media::MakeCursors();
    for (const auto& cursor : cursors) {
        if (!kavra::media::SavePng(cursor.image, out.filePath(cursor.name + ".png"), error)) return Fail(error);
    }
    // The hot spot table goes through QSaveFile like the pictures, so the old file is replaced
    // only when open, write and commit all succeed.
    QSaveFile hotSpots(out.filePath("CursorHotSpots.txt"));
    if (!hotSpots.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        hotSpots.write(kavra::media::CursorHotSpotTable(cursors).toUtf8()) < 0 || !hotSpots.commit()) {
        return Fail("cannot write " + hotSpots.fileName());
    }
    return 0;
}
