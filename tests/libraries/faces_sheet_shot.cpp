// A contact sheet of every card face set as the table loads it from the built libraries: the king
// of hearts and the seven of clubs of sets 0..47, each under its number and name.
//
//   kavra-faces-sheet-shot <library folder> <window size 1..5> <out.png>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

#include "records/settings.h"
#include "ui/table/table_pictures.h"
#include "words/word_lists.h"
#include "words/words.h"
#ifdef KAVRA_SHOT_RESOURCES
#include "ui/resources/resources.h"
#endif

// Exits with 2 on wrong arguments and with 1 when the sheet cannot be saved or any face set failed
// to load. The sheet is still saved when sets are missing, so it shows which ones are absent.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kavra-faces-sheet-shot <library folder> <window size> <out.png>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
#ifdef KAVRA_SHOT_RESOURCES
    kavra::InitResources();
#endif
    // The layout for the window size from the command line decides the size at which LoadFaces
    // prepares the faces.
    const kavra::LayoutValues layout = kavra::LayoutForWindowSize(std::atoi(argv[2]), 1600, 1100);
    // One cell per entry in the face word list, so the sheet grows with that list.
    const int sets = static_cast<int>(kavra::word_keys::kCardFaces.size());
    constexpr int kColumns = 8, kCardW = 146, kCardH = 198, kLabel = 22, kGap = 6;
    // A cell holds two cards with a gap before, between and after them (2 × 146 + 3 × 6 = 310
    // pixels wide), and a label row over them (198 + 22 + 2 × 6 = 232 pixels high).
    constexpr int kCellW = 2 * kCardW + 3 * kGap, kCellH = kCardH + kLabel + 2 * kGap;
    // The row count rounds up: 48 sets in 8 columns make 6 rows, 6 × 232 = 1392 pixels; 49 sets
    // would make 7.
    QImage sheet(kColumns * kCellW, (sets + kColumns - 1) / kColumns * kCellH, QImage::Format_RGB32);
    sheet.fill(QColor(0, 100, 40));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    bool missing = false;
    for (int set = 0; set < sets; ++set) {
        // A new TablePictures and a new Settings for each set, so each set loads as on a fresh
        // start with only CardFace changed.
        kavra::TablePictures pictures;
        pictures.appFolder = QString::fromLocal8Bit(argv[1]);
        // A set that fails to load is reported and makes the exit code 1, but the loop goes on so
        // the sheet still shows every other set.
        pictures.showMissingFaceSet = [&](int which, const QString& file, bool) {
            std::fprintf(stderr, "face set %d cannot be loaded from %s\n", which, qPrintable(file));
            missing = true;
        };
        kavra::Settings settings;
        settings.CardFace = set;
        pictures.LoadFaces(settings, layout);
        const int x = set % kColumns * kCellW, y = set / kColumns * kCellH;
        painter.setPen(QColor(255, 255, 230));
        const QString name =
            QString::fromStdString(kavra::Words().Word(kavra::word_keys::kCardFaces[static_cast<std::size_t>(set)]));
        painter.drawText(QRect(x + kGap, y + 2, kCellW - kGap, kLabel), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1 %2").arg(set).arg(name));
        const kavra::CardText cards[] = {kavra::CardTextOfNumber(45), kavra::CardTextOfNumber(23)};
        for (int i = 0; i < 2; ++i) {
            const QImage face = pictures.FacePicture(cards[i]);
            // Centres each face horizontally in its 146-pixel slot, so a narrower face set sits in
            // the middle; the top edge is fixed just below the label.
            painter.drawImage(QPoint(x + kGap + i * (kCardW + kGap) + (kCardW - face.width()) / 2, y + kLabel + kGap), face);
        }
    }
    painter.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[3]))) return 1;
    return missing ? 1 : 0;
}
