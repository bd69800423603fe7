/*
 * Gives combo boxes a country look and a character filter for line edits. `StyleCountryList`
 * installs a delegate that draws each row as a flag followed by the name. `FillCountryList` then
 * adds one item per name, with the country code in `Qt::UserRole`. The delegate reads that code
 * back to draw the flag, so a list needs both calls to show flags. `TypedCharacters` asks a
 * caller-supplied predicate about each character of an edit.
 */
#include "ui/windows/country_lists.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "ui/render/flags_faces.h"

namespace kavra {

namespace {

constexpr int kFlagTextGap = 8;
constexpr int kVisibleCountries = 14;

class CountryRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        // The row background is filled first, so the flag and text are drawn over a highlight for
        // the selected row and over the base colour otherwise.
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        const QRect row = option.rect;
        const QString code = index.data(Qt::UserRole).toString();
        // The flag is 2 pixels in from the left and centred vertically. With the 18-pixel row, a
        // flag of height h starts (18 − h) / 2 below the row top.
        DrawFlag(code.toStdString(), *painter, QPoint(row.left() + 2, row.top() + (row.height() - kFlagHeight) / 2));
        painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        painter->setFont(option.font);
        // The text starts after the 2-pixel inset, the flag width and the 8-pixel gap, so names
        // line up whatever the flag shows.
        const QRect text(row.left() + 2 + kFlagWidth + kFlagTextGap, row.top(), row.width(), row.height());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The height is fixed at `kCountryRowHeight`. The width adds the flag and gap to the width
        // the base delegate wants for the text.
        return {QStyledItemDelegate::sizeHint(option, index).width() + kFlagWidth + kFlagTextGap, kCountryRowHeight};
    }
};

// "D-NNN" of a continent and a number.
QString Code(int continent, int number) {
    // The number is zero-padded to three digits: continent 2, number 7 gives "2-007".
    return QStringLiteral("%1-%2").arg(continent).arg(number, 3, 10, QLatin1Char('0'));
}

}  // namespace

void StyleCountryList(QComboBox* list) {
    // The delegate is parented to the list, so it lives and dies with it.
    list->setItemDelegate(new CountryRows(list));
    list->setIconSize(QSize(kFlagWidth, kFlagHeight));
    // A list as long as Africa's must scroll rather than cover the screen.
    list->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    list->setMaxVisibleItems(kVisibleCountries);
}

void FillCountryList(QComboBox* list, int continent, const std::vector<std::string>& names, int number) {
    list->clear();
    for (std::size_t n = 0; n < names.size(); ++n) {
        // The code comes from the item's position, so `names` must be in number order for codes
        // and names to match.
        const QString code = Code(continent, static_cast<int>(n));
        list->addItem(QIcon(QPixmap::fromImage(FlagPicture(code.toStdString()))), QString::fromStdString(names[n]),
                      code);
    }
    // A `number` outside the list (negative, or at least the count) selects the first item
    // instead.
    list->setCurrentIndex(number >= 0 && number < list->count() ? number : 0);
}

QValidator::State TypedCharacters::validate(QString& input, int&) const {
    // Each character is checked alone. When no predicate is set, nothing is refused and every edit
    // is accepted.
    for (const QChar c : input)
        if (refused_ && refused_(QString(c).toStdString())) return Invalid;
    return Acceptable;
}

}  // namespace kavra
