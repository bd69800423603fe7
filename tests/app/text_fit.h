// Finding texts that do not fit their place: every label, button, check box, option button, group
// title, tab and table heading a window shows, and every text the game paints into a place of its
// own, measured in the font it is really drawn with, against the room it has there (less whatever
// its parents cut off), and against the texts and fields around it.
#pragma once

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "ui/graphics/cards_button.h"
#include "ui/render/placed_text.h"

namespace kavra::testing {

// A line box is taller than the letters in it: a place up to this much lower than the box still
// shows every letter whole.
inline constexpr int kLineBoxSlack = 2;
// Widths are whole pixels rounded up from fractional advances: one pixel more is no cut.
inline constexpr int kWidthSlack = 1;
// Texts whose visible parts share less than this many pixels each way only touch.
inline constexpr int kOverlapSlack = 2;

// One text and its place, in the coordinates of the window that shows it.
struct TextPlace {
    const QWidget* widget = nullptr;  // the widget that shows or paints it
    QString kind;                     // "label", "button", ..., "painted"
    QString text;
    QRect room;   // the room it has, cut by the widget's parents
    QRect drawn;  // where it lies
    QRect clip;   // what of the window can show it
    // Painted on a picture over time: texts there follow one another (a notice over the table),
    // so they are not held against each other.
    bool overTime = false;
};

struct TextMisfit {
    QString widget;
    QString text;
    QString how;  // "too wide", "too tall", "overlaps ..."
    QSize needed;
    QSize available;
};

inline QString WidgetName(const QWidget* widget) {
    QString name = QString::fromLatin1(widget->metaObject()->className());
    name.remove(QStringLiteral("kavra::"));
    if (!widget->objectName().isEmpty()) name += QLatin1Char('#') + widget->objectName();
    return name;
}

// The part of `window` in which `widget` can show anything: its own rectangle cut by every parent's.
inline QRect VisibleRect(const QWidget* widget, const QWidget* window) {
    if (widget == window) return window->rect();
    QRect visible(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        visible &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    }
    return visible & window->rect();
}

// Whether the widget lies in the scrolled area of a list or text view, where a text may run on.
inline bool InScrolledArea(const QWidget* widget, const QWidget* window) {
    for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget())) {
            if (area->viewport() == w) return true;
        }
    }
    return false;
}

class TextPlaces {
public:
    explicit TextPlaces(QWidget* window) : window_(window) {}

    void Collect() {
        for (QWidget* widget : window_->findChildren<QWidget*>()) {
            if (!Shows(widget) || InScrolledArea(widget, window_)) continue;
            if (auto* button = qobject_cast<CardsButton*>(widget)) {
                AddCardsButton(button);
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                AddLabel(label);
            } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
                AddCheckable(box, QStyle::SE_CheckBoxContents, QStringLiteral("check box"));
            } else if (auto* option = qobject_cast<QRadioButton*>(widget)) {
                AddCheckable(option, QStyle::SE_RadioButtonContents, QStringLiteral("option button"));
            } else if (auto* push = qobject_cast<QPushButton*>(widget)) {
                AddPushButton(push);
            } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                AddGroupTitle(group);
            } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
                AddTabs(tabs);
            } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
                AddHeadings(header);
            }
        }
    }

    // A text the game painted on `device`: a widget of the window, or a picture shown on one at
    // `offset`.
    void AddPainted(const PlacedText& painted, const QWidget* onto, QPoint offset = {}, bool overTime = false) {
        const QPoint at = onto->mapTo(window_, QPoint(0, 0)) + offset;
        const QRect clip = VisibleRect(onto, window_);
        places_.push_back({onto, QStringLiteral("painted"), painted.text, painted.place.translated(at) & clip,
                           painted.drawn.translated(at), clip, overTime});
    }

    const std::vector<TextPlace>& Places() const { return places_; }

    std::vector<TextMisfit> Misfits() const {
        std::vector<TextMisfit> misfits;
        for (const TextPlace& p : places_) {
            const QString name = WidgetName(p.widget) + QLatin1Char(' ') + p.kind;
            if (p.drawn.width() > p.room.width() + kWidthSlack || p.drawn.left() < p.room.left() - kWidthSlack ||
                p.drawn.right() > p.room.right() + kWidthSlack) {
                misfits.push_back({name, p.text, QStringLiteral("too wide"), p.drawn.size(), p.room.size()});
            } else if (p.drawn.height() > p.room.height() + kLineBoxSlack) {
                misfits.push_back({name, p.text, QStringLiteral("too tall"), p.drawn.size(), p.room.size()});
            }
        }
        // Each text against the other texts and the fields around it.
        for (std::size_t i = 0; i < places_.size(); ++i) {
            const TextPlace& a = places_[i];
            const QRect shown = a.drawn & a.clip;
            for (std::size_t j = i + 1; j < places_.size(); ++j) {
                const TextPlace& b = places_[j];
                if (a.widget == b.widget && a.kind != QStringLiteral("painted")) continue;
                if (a.overTime && b.overTime) continue;
                if (a.kind == b.kind && a.room == b.room) continue;  // one place painted afresh
                if (Overlap(shown, b.drawn & b.clip)) {
                    misfits.push_back({WidgetName(a.widget) + QLatin1Char(' ') + a.kind, a.text,
                                       QStringLiteral("overlaps \"%1\"").arg(b.text), a.drawn.size(), a.room.size()});
                }
            }
            for (QWidget* field : window_->findChildren<QWidget*>()) {
                if (!IsField(field) || field == a.widget || !Shows(field)) continue;
                // A text inside a field is the field's own; a field inside a group or on a page that
                // paints still must not cover its text.
                if (field->isAncestorOf(a.widget)) continue;
                if (InScrolledArea(field, window_)) continue;
                if (Overlap(shown, VisibleRect(field, window_))) {
                    misfits.push_back({WidgetName(a.widget) + QLatin1Char(' ') + a.kind, a.text,
                                       QStringLiteral("overlaps a %1").arg(WidgetName(field)), a.drawn.size(),
                                       a.room.size()});
                }
            }
        }
        return misfits;
    }

    // Whether the widget is shown as part of the window (not hidden, not a window of its own).
    bool Shows(const QWidget* widget) const { return widget->window() == window_ && widget->isVisibleTo(window_); }

private:
    static bool Overlap(const QRect& a, const QRect& b) {
        const QRect common = a & b;
        return common.width() > kOverlapSlack && common.height() > kOverlapSlack;
    }
    static bool IsField(const QWidget* widget) {
        return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
               qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QSlider*>(widget) ||
               qobject_cast<const QAbstractButton*>(widget) ||
               (qobject_cast<const QAbstractScrollArea*>(widget) && !qobject_cast<const QHeaderView*>(widget));
    }

    void Add(const QWidget* widget, const QString& kind, const QString& text, const QRect& room, const QRect& drawn) {
        if (text.trimmed().isEmpty()) return;
        const QPoint at = widget->mapTo(window_, QPoint(0, 0));
        const QRect clip = VisibleRect(widget, window_);
        places_.push_back({widget, kind, text, room.translated(at) & clip, drawn.translated(at), clip});
    }

    // The size `text` takes in `font` within `width` (wrapped when `wrap`), as Qt lays it out.
    static QSize TextSize(const QFont& font, const QString& text, int width, bool wrap, bool rich) {
        if (rich) {
            QTextDocument document;
            document.setDefaultFont(font);
            document.setDocumentMargin(0);
            document.setHtml(text);
            if (wrap) document.setTextWidth(width);
            const double needed =
                wrap ? std::max(document.size().width(), document.idealWidth()) : document.idealWidth();
            return QSize(static_cast<int>(std::ceil(needed)), static_cast<int>(std::ceil(document.size().height())));
        }
        const int flags = wrap ? Qt::TextWordWrap : 0;
        return QFontMetrics(font).boundingRect(QRect(0, 0, wrap ? width : 0, 0), flags, text).size();
    }

    void AddLabel(const QLabel* label) {
        if (!label->pixmap().isNull() || label->movie() || label->text().trimmed().isEmpty()) return;
        const int margin = label->margin();
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        const QSize size = TextSize(label->font(), label->text(), room.width(), label->wordWrap(), rich);
        Add(label, QStringLiteral("label"), label->text(), room,
            QStyle::alignedRect(Qt::LeftToRight, label->alignment(), size, room));
    }

    void AddCardsButton(const CardsButton* button) {
        const QRect caption = button->CaptionRect();
        const int cap = (caption.width() - button->CaptionRoom()) / 2;
        const QRect room = caption.adjusted(cap, 0, -cap, 0);
        const QSize size = QFontMetrics(button->CaptionFont()).size(Qt::TextSingleLine, button->text());
        Add(button, QStringLiteral("button"), button->text(), room,
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, room));
    }

    void AddCheckable(const QAbstractButton* button, QStyle::SubElement contents, const QString& kind) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(contents, &option, button);
        const QSize size = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text());
        Add(button, kind, button->text(), room,
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter, size, room));
    }

    void AddPushButton(const QPushButton* button) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QSize size = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text());
        Add(button, QStringLiteral("button"), button->text(), room,
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, room));
    }

    void AddGroupTitle(const QGroupBox* group) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
        option.textAlignment = group->alignment();
        const QRect label =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const QSize size = QFontMetrics(group->font()).size(Qt::TextShowMnemonic, group->title());
        Add(group, QStringLiteral("group title"), group->title(), group->rect(),
            QRect(label.topLeft(), size.expandedTo(label.size())));
    }

    void AddTabs(const QTabBar* tabs) {
        const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        const QFontMetrics metrics(tabs->font());
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i)) continue;
            const QRect tab = tabs->tabRect(i);
            const QSize size = metrics.size(Qt::TextShowMnemonic, tabs->tabText(i)) + QSize(space, 0);
            // A tab beyond the bar is scrolled out of sight.
            Add(tabs, QStringLiteral("tab"), tabs->tabText(i), tab & tabs->rect(),
                QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size.expandedTo(QSize(0, 0)), tab));
        }
    }

    void AddHeadings(const QHeaderView* header) {
        if (!header->model()) return;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int mark = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
        const QFontMetrics metrics(header->font());
        const int count = header->count();
        for (int logical = 0; logical < count; ++logical) {
            if (header->isSectionHidden(logical) || header->sectionSize(logical) <= 0) continue;
            const QString text = header->model()->headerData(logical, header->orientation()).toString();
            const int position = header->sectionViewportPosition(logical);
            const QRect section = header->orientation() == Qt::Horizontal
                                      ? QRect(position, 0, header->sectionSize(logical), header->height())
                                      : QRect(0, position, header->width(), header->sectionSize(logical));
            QRect room = section.adjusted(margin, 0, -margin, 0);
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
                room.setRight(room.right() - mark - margin);
            const QSize size = metrics.size(0, text);
            // A section past the header's end is out of sight.
            Add(header, QStringLiteral("heading"), text, room & header->rect(),
                QStyle::alignedRect(Qt::LeftToRight, header->defaultAlignment(), size, room));
        }
    }

    QWidget* window_;
    std::vector<TextPlace> places_;
};

// Watches the texts the game paints while it lives, by the widget or picture they were painted on.
class PaintedTexts {
public:
    PaintedTexts() {
        WatchPlacedTexts([this](const PlacedText& text) {
            // Known now, while the device lives.
            if (text.device && text.device->devType() == QInternal::Widget) widgets_.insert(text.device);
            auto& kept = byDevice_[text.device];
            for (const PlacedText& old : kept) {
                if (old.place == text.place && old.text == text.text && old.font == text.font) return;
            }
            kept.push_back(text);
        });
    }
    ~PaintedTexts() { WatchPlacedTexts({}); }
    PaintedTexts(const PaintedTexts&) = delete;
    PaintedTexts& operator=(const PaintedTexts&) = delete;

    const std::vector<PlacedText>& On(const QPaintDevice* device) { return byDevice_[device]; }
    // Widgets paint afresh whenever they are shown; pictures keep what was drawn on them.
    void ForgetWidgets() {
        for (const QPaintDevice* widget : widgets_) byDevice_.erase(widget);
        widgets_.clear();
    }
    void Forget() {
        byDevice_.clear();
        widgets_.clear();
    }

private:
    std::map<const QPaintDevice*, std::vector<PlacedText>> byDevice_;
    std::set<const QPaintDevice*> widgets_;
};

// A picture the game paints texts on over time, shown on a widget of the window at an offset.
struct ShownPicture {
    const QPaintDevice* picture;
    const QWidget* onto;
    QPoint offset;
};

// Every misfit of a window as it stands: its widgets' texts, the texts painted on it or its
// widgets (a grab paints them once more), and those painted on the pictures it shows.
inline std::vector<TextMisfit> MisfitsOf(QWidget* window, PaintedTexts& painted,
                                         const std::vector<ShownPicture>& pictures = {}) {
    painted.ForgetWidgets();
    // What a player sees: the layouts asked for meanwhile are done first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window->grab();
    TextPlaces places(window);
    places.Collect();
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        if (widget != window && !places.Shows(widget)) continue;
        for (const PlacedText& text : painted.On(widget)) places.AddPainted(text, widget);
    }
    for (const ShownPicture& shown : pictures) {
        if (!places.Shows(shown.onto)) continue;
        for (const PlacedText& text : painted.On(shown.picture))
            places.AddPainted(text, shown.onto, shown.offset, true);
    }
    return places.Misfits();
}

}  // namespace kavra::testing
