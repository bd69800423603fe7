#pragma once
// The small pictures of the passport beside a nick: the country flag and the face by sex.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <string_view>

namespace kavra {

inline constexpr int kFlagWidth = 14;
inline constexpr int kFlagHeight = 12;
inline constexpr int kFaceSize = 16;

// The flag list of a continent digit 1..6 ("ILEuro", ...); empty for any other digit.
QString FlagListName(int continent);
// The flag of a country code "D-NNN" cut from its continent's list; a null image when the code
// does not parse, names no continent, or its number lies outside the list.
QImage FlagPicture(std::string_view countryCode);
// Draws the flag with its top left corner at `at`; draws nothing when FlagPicture is null.
void DrawFlag(std::string_view countryCode, QPainter& painter, QPoint at);
// "FaceMan16" for the letter 'M', "FaceWoman16" for any other letter.
QString FacePictureName(char sex);
void DrawFace(char sex, QPainter& painter, QPoint at);

}  // namespace kavra
