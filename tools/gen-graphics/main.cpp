// kavra-gen-graphics: draws the pictures of the graphics library into one folder and writes the
// resource list that rcc packs into "ZuZCGraph1.dll".
//
//   kavra-gen-graphics --out DIR
//
// Every picture is a resource at the root under its bare name ("BGLilu", "GFormSpeedRus", ...):
// a window reads it as ":/" + name while the library is registered.
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdio>

#include "graphics_art.h"

using namespace kavra::art;

namespace {

// PNG and JPEG bytes depend only on the pixels, so the library is the same on every build.
bool Write(const QString& path, const Picture& picture, QString* error) {
    const bool jpeg = picture.format == Picture::Format::Jpeg;
    QImageWriter writer(path, jpeg ? "jpg" : "png");
    writer.setQuality(jpeg ? 90 : 0);
    if (!writer.write(picture.image)) {
        *error = path + ": " + writer.errorString();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString outDir;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--out") outDir = args[i + 1];
    }
    if (outDir.isEmpty()) {
        std::fprintf(stderr, "usage: kavra-gen-graphics --out DIR\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    PictureSet set;
    try {
        DrawPurpleDesign(set);
        DrawWindowDesigns(set);
        DrawIconStrips(set);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kavra-gen-graphics: %s\n", failure.what());
        return 1;
    }
    QDir().mkpath(outDir);
    QString qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n";
    QString error;
    for (const auto& [name, picture] : set.All()) {
        const QString file = name + (picture.format == Picture::Format::Jpeg ? ".jpg" : ".png");
        if (!Write(outDir + "/" + file, picture, &error)) {
            std::fprintf(stderr, "kavra-gen-graphics: %s\n", qPrintable(error));
            return 1;
        }
        qrc += QString("    <file alias=\"%1\">%2</file>\n").arg(name, file);
    }
    qrc += "  </qresource>\n</RCC>\n";
    QSaveFile list(outDir + "/graphics.qrc");
    if (!list.open(QIODevice::WriteOnly) || list.write(qrc.toUtf8()) < 0 || !list.commit()) {
        std::fprintf(stderr, "kavra-gen-graphics: cannot write %s/graphics.qrc\n", qPrintable(outDir));
        return 1;
    }
    std::printf("kavra-gen-graphics: %zu pictures in %lld ms\n", set.All().size(),
                static_cast<long long>(clock.elapsed()));
    return 0;
}
