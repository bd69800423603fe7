// Draws the pictures of one optional picture library and writes them with a resource list that
// rcc packs into the library file:
//   kavra-gen-libraries --library ZuZCards06B.dll --out <folder>
// writes <folder>/<name>.png|jpg for every picture and <folder>/<library>.qrc.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <exception>

#include "library_art.h"
#include "library_table.h"

using namespace kavra::libraries;

namespace {

// Prints the four accepted library names and returns 2, the exit code for a bad command line; main
// returns this value directly.
int Usage() {
    std::fprintf(stderr, "usage: kavra-gen-libraries --library <%s|%s|%s|%s> --out <folder>\n", kFaceLibraryA,
                 kFaceLibraryB, kFaceLibraryC, kBackgroundLibrary);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QString library, outDir;
    const QStringList args = app.arguments();
    // Arguments are taken in option-value pairs. An unknown option ends with the usage text, and a
    // repeated option keeps its last value. A lone trailing argument is skipped by the loop bound,
    // so it only fails if a required option is then missing.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--library")) library = args[i + 1];
        else if (args[i] == QLatin1String("--out")) outDir = args[i + 1];
        else return Usage();
    }
    if (library.isEmpty() || outDir.isEmpty()) return Usage();
    try {
        OutputSet pictures;
        // The name must match one of the four library constants exactly, case included; anything
        // else gets the usage text before anything is drawn or written.
        if (library == QLatin1String(kBackgroundLibrary)) {
            DrawBackgrounds(pictures);
        } else if (library == QLatin1String(kFaceLibraryA) || library == QLatin1String(kFaceLibraryB) ||
                   library == QLatin1String(kFaceLibraryC)) {
            DrawFaceSets(library, pictures);
            // The back sets travel with the second face library.
            if (library == QLatin1String(kFaceLibraryB)) DrawBackSets(pictures);
        } else {
            return Usage();
        }
        const QDir folder(outDir);
        if (!folder.mkpath(QStringLiteral("."))) throw std::runtime_error("cannot create the output folder");
        QFile list(folder.filePath(library + QStringLiteral(".qrc")));
        if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write the list");
        QTextStream qrc(&list);
        qrc << "<RCC>\n  <qresource prefix=\"/\">\n";
        for (const auto& [name, picture] : pictures) {
            // Each picture is saved as JPEG at quality 86 or as PNG, as its own flag says. It is
            // listed with its bare name as alias, so lookups in the packed library use the name
            // without the extension.
            const QString file = name + (picture.jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png"));
            const bool saved = picture.jpeg ? picture.image.save(folder.filePath(file), "JPEG", 86)
                                            : picture.image.save(folder.filePath(file), "PNG");
            if (!saved) throw std::runtime_error("cannot write " + file.toStdString());
            qrc << "    <file alias=\"" << name << "\">" << file << "</file>\n";
        }
        qrc << "  </qresource>\n</RCC>\n";
        // Reports how many pictures were written.
        std::printf("%s: %zu pictures\n", qPrintable(library), pictures.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kavra-gen-libraries: %s\n", e.what());
        return 1;
    }
    return 0;
}
