// kavra-tool resources --list | --sheet OUT.png: shows the built-in pictures and sounds.
#include <QBuffer>
#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "command_registry.h"
#include "resources.h"

namespace {

using namespace kavra::tool;

struct Entry {
    QString name;
    QString kind;        // picture, sound, data
    QSize size;          // pictures
    int frames = 0;      // animated pictures
    double seconds = 0;  // sounds
};

// The duration of a PCM WAV file from its header; 0 when the header is not understood.
double WavSeconds(const QByteArray& data) {
    // A WAV file opens with a 12-byte RIFF header: "RIFF", a 4-byte size, then "WAVE". The chunks
    // that follow start at offset 12, which is where the walk below begins.
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE") return 0;
    // Reads an unsigned 32-bit little-endian value at the given offset, as RIFF stores its
    // numbers.
    auto u32 = [&data](int at) {
        return quint32(quint8(data[at])) | quint32(quint8(data[at + 1])) << 8 | quint32(quint8(data[at + 2])) << 16 |
               quint32(quint8(data[at + 3])) << 24;
    };
    quint32 byteRate = 0;
    int at = 12;
    while (at + 8 <= data.size()) {
        const QByteArray id = data.mid(at, 4);
        const quint32 length = u32(at + 4);
        // The byte rate sits 8 bytes into the "fmt " chunk body, after the format tag, the channel
        // count and the sample rate. It is taken from the "fmt " chunk seen before "data"; with no
        // such chunk the result is 0.
        if (id == "fmt " && at + 16 <= data.size()) byteRate = u32(at + 8 + 8);
        // The data length is clamped to the bytes actually present, so a cut-off file gives the
        // time of what is there. For example, 88200 data bytes at a byte rate of 176400 give 0.5
        // s.
        if (id == "data") return byteRate ? double(std::min<qint64>(length, data.size() - at - 8)) / byteRate : 0;
        // RIFF chunks are padded to an even length, so an odd length skips one more pad byte.
        at += 8 + int(length) + int(length & 1);
    }
    return 0;
}

// The playing time of a Standard MIDI File: the last event's tick through the tempo map.
// Returns 0 for anything it cannot follow; a damaged file never reads outside its bytes.
double MidiSeconds(const QByteArray& data) {
    // Every read goes through byteAt, which gives 0 past the end, so a short or damaged file reads
    // zeros instead of leaving the array.
    auto byteAt = [&data](qint64 at) { return at < data.size() ? quint8(data[at]) : 0; };
    auto u16 = [&](qint64 at) { return quint32(byteAt(at)) << 8 | byteAt(at + 1); };
    // MIDI numbers are big-endian, so the high half comes first.
    auto u32 = [&](qint64 at) { return u16(at) << 16 | u16(at + 2); };
    if (data.size() < 14 || !data.startsWith("MThd")) return 0;
    // The header's division field sits at offset 12: ticks per quarter note. With its top bit set
    // it means SMPTE frames instead, which is turned away on the next line.
    const quint32 division = u16(12);
    if (division == 0 || (division & 0x8000)) return 0;  // frame-based timing is not used by our songs
    std::vector<std::pair<quint64, quint32>> tempos;     // (tick, microseconds per quarter note)
    quint64 lastTick = 0;
    // The first chunk after the header starts 8 bytes in plus the header length, which is 14 for
    // the usual header length of 6.
    qint64 at = 8 + qint64(u32(4));
    while (at + 8 <= data.size()) {
        const quint32 length = u32(at + 4);
        // A track's end is clamped to the file size, so a truncated last track stops at the last
        // byte.
        const qint64 end = std::min<qint64>(data.size(), at + 8 + qint64(length));
        if (data.mid(int(at), 4) == "MTrk") {
            qint64 p = at + 8;
            quint64 tick = 0;
            int status = 0;
            // Reads a MIDI variable-length number: 7 bits per byte, high bit set means more bytes
            // follow, at most 4 bytes, never past the track end. For example, 0x81 0x00 gives 128.
            auto varLength = [&]() {
                quint64 value = 0;
                for (int i = 0; i < 4 && p < end; ++i) {
                    const int b = byteAt(p++);
                    value = value << 7 | (b & 0x7F);
                    if (!(b & 0x80)) break;
                }
                return value;
            };
            while (p < end) {
                tick += varLength();
                if (p >= end) break;
                int first = byteAt(p);
                // A byte with the high bit set is a new status. Without it, running status
                // applies: the previous status is reused and p stays on the data byte.
                if (first & 0x80) {
                    status = first;
                    ++p;
                } else if (status == 0) {
                    break;  // data byte without a status: damaged track
                }
                // Meta event: type byte, length, then data. Tempo (0x51, 3 bytes) is a 24-bit
                // count of microseconds per quarter note. Status is reset so that a following byte
                // without a status ends the track.
                if (status == 0xFF) {
                    const int type = byteAt(p++);
                    const quint64 size = varLength();
                    if (type == 0x51 && size == 3) tempos.push_back({tick, quint32(byteAt(p)) << 16 | u16(p + 1)});
                    p += qint64(size);
                    status = 0;
                } else if (status == 0xF0 || status == 0xF7) {
                    p += qint64(varLength());
                    status = 0;
                } else {
                    // Channel messages: program change (0xC0) and channel pressure (0xD0) have one
                    // data byte; the others have two.
                    const int kind = status & 0xF0;
                    p += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
                }
                // lastTick is the largest end tick over all tracks, since the tracks play side by
                // side.
                lastTick = std::max(lastTick, tick);
            }
        }
        at = end;
    }
    // Tempo changes from every track are put into tick order before the time is summed.
    std::sort(tempos.begin(), tempos.end());
    double seconds = 0;
    quint64 tick = 0;
    // Until the first tempo event, 500000 µs per quarter note applies, which is 120 beats per
    // minute.
    quint32 tempo = 500000;
    for (const auto& [changeTick, newTempo] : tempos) {
        // Tempo changes after the last event add no time.
        if (changeTick > lastTick) break;
        // Time of each stretch is ticks × tempo / division in microseconds. For example, with
        // division 480 and tempo 500000, a change at tick 960 adds 960 × 500000 / 480 / 1e6 = 1.0
        // s.
        seconds += double(changeTick - tick) * tempo / division / 1e6;
        tick = changeTick;
        tempo = newTempo;
    }
    return seconds + double(lastTick - tick) * tempo / division / 1e6;
}

// Walks the resource tree at ":/", sorts each root-level file into sound, picture or data by its
// content, and returns them sorted by name.
std::vector<Entry> CollectResources() {
    kavra::InitResources();
    std::vector<Entry> entries;
    QDirIterator it(":/", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Qt's own resources live in sub-folders (":/qt-project.org/..."); ours are at the root.
        if (path.count('/') != 1) continue;
        Entry entry;
        // Drops the ":/" prefix; Sheet puts it back to load the image.
        entry.name = path.mid(2);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // peek does not move the read position, so readAll below still gets the whole file.
        const QByteArray head = file.peek(16);
        if (head.startsWith("RIFF")) {
            entry.kind = "sound";
            entry.seconds = WavSeconds(file.readAll());
        } else if (head.startsWith("MThd")) {
            entry.kind = "sound";
            entry.seconds = MidiSeconds(file.readAll());
        } else {
            // Anything that is neither RIFF nor MIDI is offered to Qt's image readers. Size and
            // frame count come from the reader without drawing the image.
            QImageReader reader(path);
            if (reader.canRead()) {
                entry.kind = "picture";
                entry.size = reader.size();
                // Still images get 0 frames; List mentions frames only when there are more than
                // one.
                entry.frames = reader.supportsAnimation() ? reader.imageCount() : 0;
            } else {
                entry.kind = "data";
            }
        }
        entries.push_back(entry);
    }
    // Sorting by name gives the same output order on every run, whatever order the iterator walks
    // in.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// A display is not needed to draw; without one the offscreen platform is chosen.
std::unique_ptr<QGuiApplication> MakeApplication() {
    // When an application already exists, the caller's pointer stays empty and the existing one is
    // used.
    if (QGuiApplication::instance()) return nullptr;
    // The offscreen platform is chosen only when no platform is set and there is neither an X11
    // nor a Wayland display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QGuiApplication keeps references to argc and argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "kavra-tool";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Prints one line per resource, "name kind" plus size and frames for pictures, or seconds to three
// places for sounds (for example "x.mid sound 12.500 s").
int List() {
    for (const Entry& entry : CollectResources()) {
        QString line = entry.name + ' ' + entry.kind;
        if (entry.kind == "picture") {
            line += QString(" %1x%2").arg(entry.size.width()).arg(entry.size.height());
            if (entry.frames > 1) line += QString(" %1 frames").arg(entry.frames);
        } else if (entry.kind == "sound") {
            line += QString(" %1 s").arg(entry.seconds, 0, 'f', 3);
        }
        std::printf("%s\n", qPrintable(line));
    }
    return kExitOk;
}

// Draws every picture with its name and size on pages of a fixed width; transparent pictures
// stand on a checkerboard so their alpha is visible.
int Sheet(const QString& outPath) {
    constexpr int kPageWidth = 1600, kPageHeight = 1200, kMargin = 10, kLabel = 26;
    std::vector<Entry> pictures;
    for (const Entry& entry : CollectResources())
        if (entry.kind == "picture") pictures.push_back(entry);
    if (pictures.empty()) {
        std::fprintf(stderr, "kavra-tool: no built-in pictures\n");
        return kExitFault;
    }
    // A 16×16 tile of two light 8×8 squares on grey. Used as a brush, it repeats over any
    // rectangle.
    QImage checker(16, 16, QImage::Format_RGB32);
    checker.fill(QColor(200, 200, 200));
    {
        QPainter p(&checker);
        p.fillRect(0, 0, 8, 8, QColor(235, 235, 235));
        p.fillRect(8, 8, 8, 8, QColor(235, 235, 235));
    }
    std::vector<QImage> pages;
    QImage page;
    std::unique_ptr<QPainter> painter;
    int x = kMargin, y = kMargin, rowHeight = 0;
    // Ends the painter on the previous page before adding a new one, because the vector may move
    // its images when it grows. It then resets the cursor to the page's top-left corner.
    auto newPage = [&] {
        if (painter) painter->end();
        pages.emplace_back(kPageWidth, kPageHeight, QImage::Format_RGB32);
        pages.back().fill(QColor(60, 64, 72));
        painter = std::make_unique<QPainter>(&pages.back());
        QFont font("DejaVu Sans");
        font.setPixelSize(10);
        painter->setFont(font);
        x = kMargin;
        y = kMargin;
        rowHeight = 0;
    };
    newPage();
    for (const Entry& entry : pictures) {
        QImage image(":/" + entry.name);
        // Big backgrounds are shown at half a page so they share it; the label keeps the real size.
        const double shrink = std::min({1.0, double(kPageWidth / 2 - 2 * kMargin) / image.width(),
                                        double(kPageHeight / 2 - 2 * kMargin - kLabel) / image.height()});
        // The shrink factor fits a picture into a quarter-page cell: 780 wide, and 554 high once
        // the label is taken off. For example, 1920×1080 gives min(1, 780/1920, 554/1080) = 0.406,
        // so it is shown at 780×438.
        const QSize shown(int(image.width() * shrink), int(image.height() * shrink));
        const QString label = QString("%1 %2x%3").arg(entry.name).arg(entry.size.width()).arg(entry.size.height());
        // A cell is as wide as the wider of the picture and its label, plus a margin.
        const int cellWidth = std::max(shown.width(), painter->fontMetrics().horizontalAdvance(label)) + kMargin;
        // When the cell would pass the right edge, the next row starts below the tallest cell of
        // this row.
        if (x + cellWidth > kPageWidth) {
            x = kMargin;
            y += rowHeight + kMargin;
            rowHeight = 0;
        }
        // When the row does not fit below, a new page starts and the cell goes to its top-left
        // corner.
        if (y + shown.height() + kLabel > kPageHeight) newPage();
        const QRect target(QPoint(x, y), shown);
        // The checker brush is painted under the picture so transparent parts show as a
        // checkerboard.
        painter->fillRect(target, QBrush(checker));
        painter->drawImage(target, image);
        painter->setPen(QColor(240, 240, 200));
        painter->drawText(QRect(x, y + shown.height() + 2, cellWidth, kLabel - 4), Qt::AlignLeft | Qt::AlignTop, label);
        x += cellWidth;
        // rowHeight is the tallest picture-plus-label in the current row.
        rowHeight = std::max(rowHeight, shown.height() + kLabel);
    }
    painter->end();
    // A single page is written to OUT exactly as given.
    if (pages.size() == 1) {
        if (!pages[0].save(outPath)) {
            std::fprintf(stderr, "kavra-tool: cannot write %s\n", qPrintable(outPath));
            return kExitFault;
        }
        return kExitOk;
    }
    // Several pages get numbered names with a ".png" suffix. For example, "sheet.png" gives
    // "sheet-1.png" and "sheet-2.png", while "sheet.jpg" gives "sheet.jpg-1.png".
    QString stem = outPath, suffix = ".png";
    if (stem.endsWith(".png", Qt::CaseInsensitive)) stem.chop(4);
    for (size_t i = 0; i < pages.size(); ++i) {
        const QString path = QString("%1-%2%3").arg(stem).arg(i + 1).arg(suffix);
        if (!pages[i].save(path)) {
            std::fprintf(stderr, "kavra-tool: cannot write %s\n", qPrintable(path));
            return kExitFault;
        }
    }
    return kExitOk;
}

// Each action creates its application first and keeps it in `app` until the action returns.
int RunResources(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "--list") {
        auto app = MakeApplication();
        return List();
    }
    if (args.size() == 2 && args[0] == "--sheet") {
        auto app = MakeApplication();
        return Sheet(QString::fromStdString(args[1]));
    }
    return UsageError("usage: kavra-tool resources --list | --sheet OUT.png");
}

// Registers the command while static objects are set up, before main runs.
const CommandRegistration registration("resources", "resources --list | --sheet OUT.png", RunResources);

}  // namespace
