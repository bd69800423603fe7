// kavra-gen-calendar: draws the pictures of the calendar library into one folder and writes the
// resource list that rcc packs into "ZuZCalendar01.dll".
//
//   kavra-gen-calendar --out DIR [--sheet FILE]
//
// Every picture is a resource at the root under its bare name ("R_BASE", "R_01", "R_VOSKRIS", ...).
// The run fails when a picture the calendar names is not drawn, is drawn at the wrong size, or
// when a drawn picture is one the calendar never asks for (a misspelt name would otherwise hide).
// --sheet also writes every picture on one contact sheet, for looking them over.
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "calendar/calendar.h"
#include "calendar/calendar_dates.h"
#include "calendar_art.h"

using namespace kavra::calendar_art;

namespace {

QSize ExpectedSize(const std::string& name) {
    if (name == kavra::calendar::kCardBackgroundPicture) return {kCardWidth, kCardHeight};
    for (int sign = 0; sign < 12; ++sign) {
        if (name == kavra::calendar::ZodiacPicture(sign)) return {kSignSize, kSignSize};
    }
    return {kPictureSize, kPictureSize};
}

void CheckAgainstCalendar(const PictureSet& set) {
    std::set<QString> wanted;
    for (const std::string& name : kavra::calendar::CalendarPictureNames()) {
        const QString key = QString::fromStdString(name);
        wanted.insert(key);
        const auto found = set.All().find(key);
        if (found == set.All().end()) throw std::runtime_error("no picture drawn for " + name);
        const QSize size = found->second.image.size();
        if (size != ExpectedSize(name)) {
            throw std::runtime_error(name + " is " + std::to_string(size.width()) + " x " +
                                     std::to_string(size.height()));
        }
    }
    for (const auto& [name, picture] : set.All()) {
        if (!wanted.count(name)) throw std::runtime_error("the calendar never shows " + name.toStdString());
    }
}

QImage ContactSheet(const PictureSet& set) {
    constexpr int kCell = 64, kColumns = 12;
    const int count = static_cast<int>(set.All().size());
    QImage sheet((kColumns)*kCell, ((count + kColumns - 1) / kColumns) * (kCell + 12), QImage::Format_ARGB32);
    sheet.fill(QColor(90, 60, 40));
    QPainter painter(&sheet);
    painter.setFont(kavra::art::MakeFont(kavra::art::Fonts::Get().sans, 8));
    painter.setPen(Qt::white);
    int index = 0;
    for (const auto& [name, picture] : set.All()) {
        const int x = (index % kColumns) * kCell, y = (index / kColumns) * (kCell + 12);
        painter.drawImage(x + (kCell - picture.image.width()) / 2, y + 2,
                          picture.image.scaledToHeight(std::min(picture.image.height(), kCell - 4)));
        painter.drawText(QRect(x, y + kCell - 2, kCell, 12), Qt::AlignCenter, name.mid(2));
        ++index;
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString outDir, sheetFile;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--out") outDir = args[i + 1];
        else if (args[i] == "--sheet") sheetFile = args[i + 1];
    }
    if (outDir.isEmpty()) {
        std::fprintf(stderr, "usage: kavra-gen-calendar --out DIR [--sheet FILE]\n");
        return 2;
    }
    PictureSet set;
    try {
        DrawCardBase(set);
        DrawSigns(set);
        DrawAnimals(set);
        DrawCivilHolidays(set);
        DrawChurchHolidays(set);
        CheckAgainstCalendar(set);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kavra-gen-calendar: %s\n", failure.what());
        return 1;
    }
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "kavra-gen-calendar: cannot create %s\n", qPrintable(outDir));
        return 1;
    }
    QString qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n";
    for (const auto& [name, picture] : set.All()) {
        const QString file = name + ".png";
        QImageWriter writer(outDir + "/" + file, "png");
        if (!writer.write(picture.image)) {
            std::fprintf(stderr, "kavra-gen-calendar: %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
            return 1;
        }
        qrc += QString("    <file alias=\"%1\">%2</file>\n").arg(name, file);
    }
    qrc += "  </qresource>\n</RCC>\n";
    QSaveFile list(outDir + "/calendar.qrc");
    if (!list.open(QIODevice::WriteOnly) || list.write(qrc.toUtf8()) < 0 || !list.commit()) {
        std::fprintf(stderr, "kavra-gen-calendar: cannot write %s/calendar.qrc\n", qPrintable(outDir));
        return 1;
    }
    if (!sheetFile.isEmpty() && !ContactSheet(set).save(sheetFile)) {
        std::fprintf(stderr, "kavra-gen-calendar: cannot write %s\n", qPrintable(sheetFile));
        return 1;
    }
    std::printf("kavra-gen-calendar: %zu pictures\n", set.All().size());
    return 0;
}
