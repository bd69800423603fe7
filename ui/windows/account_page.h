// The pages of the account window and what they share with the profile window: the profile's
// fields with their icons, and the framed account photo.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <array>
#include <string>

#include "ui/windows/account_data.h"

namespace kavra {

class AccountWindow;

inline constexpr int kProfileFieldCount = 14;
inline constexpr std::array<const char*, kProfileFieldCount> kProfileIcons = {
    "GAcName1", "GAcName2", "GAcAbout",    "GAcTelephone", "GAcEMail",   "GAcWebSite",    "GAcSkype",
    "GAcOK",    "GAcVK",    "GAcTelegram", "GAcFaceBook",  "GAcTwitter", "GAcInstagramm", "GAcYouTube"};

// The profile's texts in the order of the icons above, and the same fields to write into.
std::array<std::string, kProfileFieldCount> ProfileTexts(const protocol::web::TInfo14& info);
std::array<std::string*, kProfileFieldCount> ProfileFieldsOf(protocol::web::TInfo14& info);

// The photo of a picture slot, or a null image when none is loaded.
QImage AccountPhoto(const AccountData& account, int slot);
// The gilt frame with the photo inside, or the empty photo for the sex when there is none.
void DrawAccountPhoto(QPainter& painter, const QRect& frame, const QImage& photo, char sex);

// The best player's contact rows of the last page: About to YouTube, 31 pixels apart.
inline constexpr int kPresidentRows = 12;
inline constexpr int kPresidentTop = 40;
inline constexpr int kPresidentRowHeight = 31;
inline constexpr int kPresidentLeft = 260;
inline constexpr int kPresidentRight = 700;
inline constexpr const char* kGameTitle = "Kavra";

// One page: its rows are painted; page 1 and 4 also carry controls.
class AccountPage : public QWidget {
public:
    AccountPage(AccountWindow& window, int number, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int PresidentRowAt(QPoint at) const {
        if (at.x() < kPresidentLeft || at.x() > kPresidentRight || at.y() < kPresidentTop) return -1;
        const int row = (at.y() - kPresidentTop) / kPresidentRowHeight;
        return row < kPresidentRows ? row : -1;
    }
    void Heading(QPainter& p, const QString& text);
    // Page 3: the account top ten under its column headings.
    void PaintTopTen(QPainter& p);

    AccountWindow& window_;
    int number_;
};

}  // namespace kavra
