/*
 * Draws the six pages of the account window from its AccountData, each AccountPage choosing what
 * it paints by its number: the account summary with a star, game statistics, the top ten, points,
 * the own profile and the best player's profile. AccountWindow::PageRows turns the same account
 * state into text rows. Pages 2, 5 and 6 paint those rows, while the top ten reads the records
 * directly. Helpers format ratings with a decimal comma, size the points font, list the profile
 * fields in one fixed order and decode stored JPEG photos. Mouse moves and presses go back to the
 * window for page 1's picture and page 6's rows.
 */
#include <QMouseEvent>

#include "ui/render/flags_faces.h"
#include "ui/render/fonts.h"
#include "ui/render/pictures.h"
#include "ui/render/placed_text.h"
#include "ui/windows/account_page.h"
#include "ui/windows/account_window.h"

namespace kavra {

namespace {

// The "#" of an empty record field is shown as nothing.
QString Shown(const std::string& text) {
    // Only a field equal to kEmptyText shows blank; any other text passes through unchanged.
    return text == protocol::web::kEmptyText ? QString() : QString::fromStdString(text);
}

}  // namespace

// Three decimals, then the point becomes a comma: 12.5 shows as 12,500.
QString AccountRatingText(double rating) {
    QString text = QString::number(rating, 'f', 3);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// Fewer digits get a larger font. For example, 7 is drawn 48 high, 150 falls in the 999 step and
// gets 40, and anything above 999999 gets 24. Negative points take 48.
int PointsFontHeight(int points) {
    static constexpr struct {
        int upTo, height;
    } steps[] = {{9, 48}, {99, 44}, {999, 40}, {9999, 36}, {99999, 32}, {999999, 28}};
    for (const auto& step : steps)
        if (points <= step.upTo) return step.height;
    return 24;
}

// This order is the order of the profile rows and of the kProfileIcons index on pages 5 and 6;
// ProfileFieldsOf lists the same fields in the same order.
std::array<std::string, kProfileFieldCount> ProfileTexts(const protocol::web::TInfo14& i) {
    return {i.Name1, i.Name2, i.About,    i.Telephone, i.EMailO,  i.WebSite,    i.Skype,
            i.OK,    i.VK,    i.Telegram, i.FaceBook,  i.Twitter, i.Instagramm, i.YouTube};
}

// The pointers point into `i` and are valid only while it lives.
std::array<std::string*, kProfileFieldCount> ProfileFieldsOf(protocol::web::TInfo14& i) {
    return {&i.Name1, &i.Name2, &i.About,    &i.Telephone, &i.EMailO,  &i.WebSite,    &i.Skype,
            &i.OK,    &i.VK,    &i.Telegram, &i.FaceBook,  &i.Twitter, &i.Instagramm, &i.YouTube};
}

// An unloaded slot, or bytes that do not decode as JPEG, give a null image. The index is used
// unchecked, so slot must be 0 or 1.
QImage AccountPhoto(const AccountData& account, int slot) {
    QImage photo;
    const auto index = static_cast<std::size_t>(slot);
    if (account.pictureLoaded[index]) {
        const std::string& bytes = account.pictures[index];
        photo.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "JPG");
    }
    return photo;
}

// A null photo is replaced by GAcNoM for sex 'M' and by GAcNoF for any other value. The picture is
// scaled into the frame less 8 pixels on each side.
void DrawAccountPhoto(QPainter& painter, const QRect& frame, const QImage& photo, char sex) {
    const QImage border = Picture(QStringLiteral("GAcFrame"));
    if (!border.isNull()) painter.drawImage(frame, border);
    const QImage shown =
        photo.isNull() ? Picture(sex == 'M' ? QStringLiteral("GAcNoM") : QStringLiteral("GAcNoF")) : photo;
    if (!shown.isNull()) painter.drawImage(frame.adjusted(8, 8, -8, -8), shown);
}

AccountPage::AccountPage(AccountWindow& window, int number, QWidget* parent)
    : QWidget(parent), window_(window), number_(number) {
    // Tracking lets mouseMoveEvent see moves with no button held, which page 1's picture hover and
    // page 6's cursor rely on.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(250, 246, 232));
    setPalette(p);
}

void AccountPage::Heading(QPainter& p, const QString& text) {
    p.setFont(window_.LargeFont(22, true));
    p.setPen(QColor(128, 0, 0));
    DrawPlacedText(p, QRect(0, 6, width(), 30), Qt::AlignHCenter | Qt::AlignVCenter, text);
}

QStringList AccountWindow::PageRows(int page) const {
    QStringList rows;
    const protocol::web::TZuZUser& u = account_.user;
    const protocol::web::TZuZGame& g = account_.game;
    switch (page) {
        case 2: {
            static constexpr std::array<const char*, 9> keys = {"Game",          "Player",       "Rating",
                                                                "Place",         "Played games", "My best score",
                                                                "Played cycles", "Current Deal", "Current Score"};
            // Values show only for a logged-in account with a real nick; otherwise each row is its
            // key followed by ": " and nothing.
            const bool shown =
                account_.AccountState > kNotLoggedIn && !u.Nick.empty() && u.Nick != protocol::web::kEmptyText;
            const QString noConnect = Word("No Connect");
            const std::array<QString, 9> values = {
                QString::fromLatin1(kGameTitle), QString::fromStdString(u.Nick), AccountRatingText(g.Rating),
                QString::number(g.Place),        QString::number(g.Kon),         QString::number(g.Best),
                QString::number(g.Sessions),     QString::number(g.KonL),        QString::number(g.Score)};
            for (std::size_t i = 0; i < keys.size(); ++i) {
                QString value;
                // Until the game record has been read, every value except the game title reads "No
                // Connect".
                if (shown) value = account_.gameRead || i == 0 ? values[i] : noConnect;
                rows << Word(keys[i]) + ": " + value;
            }
            break;
        }
        // Rows follow the top-ten order, and an entry with an empty nick is dropped. A later row
        // therefore keeps its rank i + 1, but the list can be shorter than the records. Before the
        // list is read, every entry gives "No Connect".
        case 3:
            for (std::size_t i = 0; i < account_.topTen.size(); ++i) {
                const protocol::web::TZuZTop10& row = account_.topTen[i];
                if (!account_.topTenRead) {
                    rows << Word("No Connect");
                    continue;
                }
                if (row.Nick == protocol::web::kEmptyText) continue;
                rows << QStringLiteral("%1. %2 %3 %4 %5")
                            .arg(i + 1)
                            .arg(QString::fromStdString(row.Nick), QString::fromStdString(row.City),
                                 QString::fromStdString(row.Country), AccountRatingText(row.Rating));
            }
            break;
        // Before log-in there are no rows; after it, there is one row per profile field, blank
        // where the field is empty.
        case 5:
            if (account_.AccountState > kNotLoggedIn)
                for (const std::string& field : ProfileTexts(u.Info)) rows << Shown(field);
            break;
        case 6: {
            // Rows 0 to 3 are the two names, the nick and the city shown under the photo. From row
            // 4, the remaining profile fields start at About.
            const auto fields = ProfileTexts(account_.bestProfile);
            const protocol::web::TZuZTop10& best = account_.topTen[0];
            rows << Shown(fields[0]) << Shown(fields[1]) << Shown(best.Nick) << Shown(best.City);
            for (std::size_t i = 2; i < fields.size(); ++i) rows << Shown(fields[i]);
            break;
        }
        default:
            break;
    }
    return rows;
}

void AccountPage::PaintTopTen(QPainter& p) {
    const AccountData& account = window_.account_;
    Heading(p, window_.Word("Top 10 best rated players"));
    p.setFont(window_.SmallFont(15, true));
    p.setPen(QColor(128, 0, 0));
    // These are the left edges of the number, nick, flag, face and city columns, followed by the
    // centre of the 120-pixel rating column.
    const int columns[] = {30, 80, 250, 290, 340, 600};
    const char* headings[] = {nullptr, "Nick", "C", "Sex", "City", "Rating"};
    // Each heading keeps to its column, drawn smaller when a language's word is longer; the
    // face column's heading may take the air around the narrow face up to the city's column,
    // and the rating's is right-aligned over the figures.
    constexpr int kHeadingTop = 42;
    constexpr int kHeadingHeight = 24;
    constexpr int kColumnGap = 4;
    constexpr int kCountryLetterWidth = 16;
    const QFont headingFont = p.font();
    for (int c = 0; c < 5; ++c) {
        // The number sign and the country letter are fixed texts, so the null heading at index 0
        // is never looked up.
        const QString text = c == 0   ? QStringLiteral("№")
                             : c == 2 ? QStringLiteral("C")
                                      : window_.Word(headings[c]);
        const bool face = c == 3;
        // The face heading runs from 250 + 16 = 266 to the city column, so it is 340 - 266 - 4 =
        // 70 pixels wide and is centred.
        const int left = face ? columns[2] + kCountryLetterWidth : columns[c];
        const QRect column(left, kHeadingTop, columns[c + 1] - left - kColumnGap, kHeadingHeight);
        p.setFont(FontFittingWidth(headingFont, text, column.width()));
        DrawPlacedText(p, column, (face ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, text);
    }
    p.setFont(FontFittingWidth(headingFont, window_.Word(headings[5]), 120));
    DrawPlacedText(p, QRect(columns[5] - 60, kHeadingTop, 120, kHeadingHeight),
                   Qt::AlignRight | Qt::AlignVCenter, window_.Word(headings[5]));
    p.setFont(window_.SmallFont(15));
    // The ten rows start at y 72 and lie 28 pixels apart, with text baselines 18 below each row's
    // top.
    for (int i = 0; i < 10; ++i) {
        const int y = 72 + i * 28;
        // Before the list is read, every row shows "No Connect" in red.
        if (!account.topTenRead) {
            p.setPen(Qt::red);
            p.drawText(columns[1], y + 18, window_.Word("No Connect"));
            continue;
        }
        const protocol::web::TZuZTop10& row = account.topTen[static_cast<std::size_t>(i)];
        // An empty entry leaves its row blank, so the other ranks stay on their own lines.
        if (row.Nick == protocol::web::kEmptyText) continue;
        // The first three ranks are drawn in a darker red than the rest.
        p.setPen(i < 3 ? QColor(160, 0, 0) : QColor(0, 0, 128));
        p.drawText(columns[0], y + 18, QString::number(i + 1) + ".");
        p.drawText(columns[1], y + 18, QString::fromStdString(row.Nick));
        DrawFlag(row.Country, p, QPoint(columns[2], y + 6));
        DrawFace(row.Sex, p, QPoint(columns[3], y + 4));
        p.drawText(columns[4], y + 18, QString::fromStdString(row.City));
        p.drawText(QRect(columns[5] - 60, y, 120, 24), Qt::AlignRight | Qt::AlignVCenter,
                   AccountRatingText(row.Rating));
    }
}

void AccountPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const AccountData& account = window_.account_;
    switch (number_) {
        case 1: {
            Heading(p, window_.Word("Your account information"));
            const QImage star = Picture(window_.StarName());
            // This is the same rectangle that mouseMoveEvent tests for the picture hover.
            if (!star.isNull()) p.drawImage(QRect(650, 180, 64, 64), star);
            break;
        }
        case 2: {
            Heading(p, window_.Word("Information about your games"));
            const QStringList rows = window_.PageRows(2);
            p.setFont(window_.SmallFont(16, true));
            for (int i = 0; i < rows.size(); ++i) {
                // Rows lie 34 pixels apart from y 50 and alternate between two fills.
                const QRect line(120, 50 + i * 34, 500, 30);
                p.fillRect(line, i % 2 ? QColor(238, 228, 200) : QColor(226, 236, 250));
                // Each row is split at the ": " that PageRows put after the key. The key is drawn
                // left-aligned and the value right-aligned.
                const int colon = rows[i].indexOf(QStringLiteral(": "));
                p.setPen(QColor(0, 0, 128));
                DrawPlacedText(p, line.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, rows[i].left(colon));
                p.setPen(QColor(128, 0, 0));
                DrawPlacedText(p, line.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter,
                               rows[i].mid(colon + 2));
            }
            break;
        }
        case 3:
            PaintTopTen(p);
            break;
        case 4: {
            const QImage coin = Picture(QStringLiteral("GZuZs128"));
            if (!coin.isNull()) p.drawImage(QPoint(30, 40), coin);
            const QImage tower = Picture(QStringLiteral("GZuZsT128"));
            if (!tower.isNull()) p.drawImage(QPoint(580, 40), tower);
            // The font height comes from PointsFontHeight, so a longer figure still fits the
            // 400-pixel band.
            const int points = account.user.R04;
            QFont digits = window_.LargeFont(PointsFontHeight(points), true);
            p.setFont(digits);
            p.setPen(QColor(180, 120, 0));
            p.drawText(QRect(170, 60, 400, 80), Qt::AlignCenter, QString::number(points));
            p.setFont(window_.LargeFont(20, true));
            p.setPen(QColor(128, 0, 0));
            DrawPlacedText(p, QRect(300, 200, 300, 36), Qt::AlignCenter, window_.Word("Transfer"));
            break;
        }
        case 5: {
            DrawAccountPhoto(p, QRect(24, 40, 216, 266), AccountPhoto(account, 0), account.user.Sex);
            const QStringList rows = window_.PageRows(5);
            p.setFont(window_.SmallFont(13));
            // All fourteen icons are drawn even when PageRows gave no rows before log-in; only the
            // texts are then missing.
            for (int i = 0; i < 14; ++i) {
                const int y = 36 + i * 24;
                const QImage icon = Picture(QString::fromLatin1(kProfileIcons[static_cast<std::size_t>(i)]));
                if (!icon.isNull()) p.drawImage(QRect(260, y, 20, 20), icon);
                p.setPen(QColor(0, 0, 128));
                if (i < rows.size()) p.drawText(QRect(288, y, 440, 20), Qt::AlignLeft | Qt::AlignVCenter, rows[i]);
            }
            break;
        }
        case 6: {
            const QString title =
                window_.Word("President of the Order") + " \"" + QString::fromLatin1(kGameTitle) + "\"";
            Heading(p, title);
            const protocol::web::TZuZTop10& best = account.topTen[0];
            DrawAccountPhoto(p, QRect(24, 40, 216, 266), AccountPhoto(account, 1), best.Sex);
            const QStringList rows = window_.PageRows(6);
            p.setFont(window_.SmallFont(14, true));
            p.setPen(QColor(128, 0, 0));
            // The first four rows (names, nick and city) go under the photo at y 312, 332, 352 and
            // 372.
            for (int i = 0; i < 4 && i < rows.size(); ++i)
                p.drawText(QRect(24, 312 + i * 20, 216, 20), Qt::AlignHCenter | Qt::AlignVCenter, rows[i]);
            p.setFont(window_.SmallFont(13));
            for (int i = 0; i < kPresidentRows; ++i) {
                const int y = kPresidentTop + i * kPresidentRowHeight;
                // Row i + 4 pairs with icon i + 2, the fields that follow the two names.
                const QImage icon = Picture(QString::fromLatin1(kProfileIcons[static_cast<std::size_t>(i + 2)]));
                if (!icon.isNull()) p.drawImage(QRect(kPresidentLeft, y + 4, 22, 22), icon);
                p.setPen(QColor(0, 0, 128));
                if (i + 4 < rows.size())
                    p.drawText(
                        QRect(kPresidentLeft + 30, y, kPresidentRight - kPresidentLeft - 30, kPresidentRowHeight),
                        Qt::AlignLeft | Qt::AlignVCenter, rows[i + 4]);
            }
            break;
        }
        default:
            break;
    }
}

void AccountPage::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (number_ == 1 && QRect(650, 180, 64, 64).contains(at)) window_.PointerOverPicture();
    // On page 6 the cursor becomes a hand over any row PresidentRowAt finds, and an arrow
    // elsewhere.
    if (number_ == 6) setCursor(PresidentRowAt(at) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void AccountPage::mousePressEvent(QMouseEvent* event) {
    // The row index goes to the window even when it is negative, which means no row was hit.
    if (number_ == 6) window_.PresidentRowClicked(PresidentRowAt(event->position().toPoint()));
    QWidget::mousePressEvent(event);
}

}  // namespace kavra
