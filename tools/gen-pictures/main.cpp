// kavra-gen-pictures: draws every built-in picture of the game into one folder.
//
//   kavra-gen-pictures --out DIR --manifest assets/art/pictures.txt --deck CARDS.svgz
//
// The manifest lists each picture's name, size and file kind; the build reads the same list to
// know the outputs, so a picture that is drawn but not listed (or listed but not drawn, or drawn
// at another size) stops the build here instead of going missing at run time.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QTextStream>
#include <cstdio>
#include <map>

#include "art.h"
#include "gif_writer.h"

using namespace kavra::art;

namespace {

struct ManifestEntry {
    int width = 0;
    int height = 0;
    QString kind;  // png, jpg, gif
};

bool ReadManifest(const QString& path, std::map<QString, ManifestEntry>* entries, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = "cannot read " + path;
        return false;
    }
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        ++lineNumber;
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        bool widthOk = false, heightOk = false;
        ManifestEntry entry;
        if (fields.size() == 4) {
            entry.width = fields[1].toInt(&widthOk);
            entry.height = fields[2].toInt(&heightOk);
            entry.kind = fields[3];
        }
        if (!widthOk || !heightOk || !(entry.kind == "png" || entry.kind == "jpg" || entry.kind == "gif")) {
            *error = QString("%1:%2: expected 'Name width height png|jpg|gif'").arg(path).arg(lineNumber);
            return false;
        }
        (*entries)[fields[0]] = entry;
    }
    return true;
}

// PNG and JPEG bytes depend only on the pixels: no text chunks, fixed compression.
bool WriteStill(const QString& path, const Picture& picture, QString* error) {
    QImageWriter writer(path, picture.format == Picture::Format::Jpeg ? "jpg" : "png");
    if (picture.format == Picture::Format::Jpeg) writer.setQuality(92);
    else writer.setQuality(0);  // for PNG the quality is the inverse of the zlib level
    QImage image = picture.image;
    for (const QString& key : image.textKeys()) image.setText(key, QString());
    if (!writer.write(image)) {
        *error = path + ": " + writer.errorString();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs no display; the offscreen platform works on build machines.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules("qt.svg.warning=false\nqt.svg=false");
    QGuiApplication app(argc, argv);

    QString outDir, manifestPath;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--out") outDir = args[i + 1];
        else if (args[i] == "--manifest") manifestPath = args[i + 1];
        else if (args[i] == "--deck") Sources::Get().deck = args[i + 1];
    }
    if (outDir.isEmpty() || manifestPath.isEmpty() || Sources::Get().deck.isEmpty()) {
        std::fprintf(stderr, "usage: kavra-gen-pictures --out DIR --manifest FILE --deck SVG\n");
        return 2;
    }
    std::map<QString, ManifestEntry> manifest;
    QString error;
    if (!ReadManifest(manifestPath, &manifest, &error)) {
        std::fprintf(stderr, "kavra-gen-pictures: %s\n", qPrintable(error));
        return 1;
    }

    PictureSet set;
    try {
        DrawCards(set);
        DrawTable(set);
        DrawButtons(set);
        DrawLettering(set);
        DrawMenu(set);
        DrawIcons(set);
        DrawAccountPictures(set);
        DrawShelf(set);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kavra-gen-pictures: %s\n", failure.what());
        return 1;
    }

    QDir().mkpath(outDir);
    int faults = 0;
    for (const auto& [name, picture] : set.All()) {
        auto entry = manifest.find(name);
        if (entry == manifest.end()) {
            std::fprintf(stderr, "kavra-gen-pictures: %s is drawn but not in the manifest\n", qPrintable(name));
            ++faults;
            continue;
        }
        const QString kind = picture.format == Picture::Format::Gif    ? "gif"
                             : picture.format == Picture::Format::Jpeg ? "jpg"
                                                                       : "png";
        if (entry->second.kind != kind || entry->second.width != picture.image.width() ||
            entry->second.height != picture.image.height()) {
            std::fprintf(stderr, "kavra-gen-pictures: %s is %dx%d %s, the manifest says %dx%d %s\n", qPrintable(name),
                         picture.image.width(), picture.image.height(), qPrintable(kind), entry->second.width,
                         entry->second.height, qPrintable(entry->second.kind));
            ++faults;
            continue;
        }
        const QString path = outDir + "/" + name + "." + kind;
        const bool written = kind == "gif" ? WriteLoopingGif(path, picture.frames, picture.frameDelayCs, &error)
                                           : WriteStill(path, picture, &error);
        if (!written) {
            std::fprintf(stderr, "kavra-gen-pictures: %s\n", qPrintable(error));
            ++faults;
        }
    }
    for (const auto& [name, entry] : manifest) {
        if (!set.All().count(name)) {
            std::fprintf(stderr, "kavra-gen-pictures: %s is in the manifest but was not drawn\n", qPrintable(name));
            ++faults;
        }
    }
    return faults == 0 ? 0 : 1;
}
