/*
 * Cuts country flags out of one strip picture per continent, and draws them and the two face
 * pictures. FlagPicture parses a code "D-NNN": D picks one of six lists and NNN the flag's slot,
 * and a 14 by 12 cell is copied from that slot. FlagList and DrawFace keep the loaded pictures in
 * function statics, so each picture is loaded only on first use.
 */
#include "ui/render/flags_faces.h"

#include <array>
#include <map>

#include "ui/render/pictures.h"

namespace kavra {

namespace {

// A list is cut once per run; rows of the top tens draw the same flags over and over.
const QImage& FlagList(int continent) {
    // The map gains an entry per continent on first use. A list that fails to load is stored as a
    // null image and is not loaded again.
    static std::map<int, QImage> lists;
    auto found = lists.find(continent);
    if (found == lists.end()) found = lists.emplace(continent, Picture(FlagListName(continent))).first;
    return found->second;
}

}  // namespace

QString FlagListName(int continent) {
    static const std::array<const char*, 6> names = {"ILEuro", "ILAsia", "ILNAme", "ILSAme", "ILOcea", "ILAfri"};
    if (continent < 1 || continent > 6) return {};
    return QString::fromLatin1(names[static_cast<std::size_t>(continent - 1)]);
}

QImage FlagPicture(std::string_view code) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (code.size() != 5 || !digit(code[0]) || code[1] != '-' || !digit(code[2]) || !digit(code[3]) || !digit(code[4]))
        return {};
    const int continent = code[0] - '0';
    // The three digits are read in base 10: "1-023" gives continent 1 and number 23.
    const int number = (code[2] - '0') * 100 + (code[3] - '0') * 10 + (code[4] - '0');
    if (continent < 1 || continent > 6) return {};
    const QImage& list = FlagList(continent);
    // The slot must end inside the list: number 23 needs a list at least 24*14 = 336 pixels wide.
    if (list.isNull() || (number + 1) * kFlagWidth > list.width()) return {};
    return list.copy(number * kFlagWidth, 0, kFlagWidth, kFlagHeight);
}

void DrawFlag(std::string_view countryCode, QPainter& painter, QPoint at) {
    const QImage flag = FlagPicture(countryCode);
    if (!flag.isNull()) painter.drawImage(at, flag);
}

QString FacePictureName(char sex) { return sex == 'M' ? QStringLiteral("FaceMan16") : QStringLiteral("FaceWoman16"); }

void DrawFace(char sex, QPainter& painter, QPoint at) {
    // Both faces are loaded on the first call. Any letter other than 'M' draws the woman's face,
    // as in FacePictureName.
    static const QImage man = Picture(QStringLiteral("FaceMan16"));
    static const QImage woman = Picture(QStringLiteral("FaceWoman16"));
    const QImage& face = sex == 'M' ? man : woman;
    if (!face.isNull()) painter.drawImage(at, face);
}

}  // namespace kavra
