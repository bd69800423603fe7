// The notice window of every subsystem: three lines and "Ok"; the third line is a web address.
#pragma once

#include <QDialog>
#include <QLabel>
#include <array>
#include <functional>

#include "ui/graphics/cards_button.h"
#include "words/words.h"

namespace kavra {

struct AuxLook;

inline constexpr int kNoticeLineLeft = 20;

// Client width for the widest line `widest` (pixels): w = widest + left margin; w + 50 from 350 on,
// else 400.
int NoticeClientWidth(int widest);

// What the notice window takes from the words and the window design.
struct NoticeStyle {
    QString caption = QStringLiteral("Attention");
    QString ok = QStringLiteral("Ok");
    int design = 2;  // 1..4, as the secondary windows show it
    bool newButtons = false;
    // The widest client the window may take; 0 leaves it to the screen. A longer text wraps.
    int widestClient = 0;
};

// The caption and button in the words' language, the design and buttons of the secondary windows.
NoticeStyle NoticeStyleOf(const Words& words, const AuxLook& look);

class LinkWindow : public QDialog {
    Q_OBJECT

public:
    LinkWindow(const NoticeStyle& style, const QString& line1, const QString& line2, const QString& link,
               QWidget* parent = nullptr);
    QLabel* Line(int index) const { return lines_[static_cast<std::size_t>(index)]; }
    CardsButton* OkButton() const { return ok_; }
    int Design() const { return design_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void StyleForDesign();

    std::array<QLabel*, 3> lines_{};
    CardsButton* ok_ = nullptr;
    int design_ = 2;
};

// ShowNotice: the modal notice window over `parent`; returns at once (no nested event loop) and
// deletes the window when it closes, after `closed` has run.
LinkWindow* ShowNotice(const NoticeStyle& style, const QString& line1, const QString& line2, const QString& link,
                       QWidget* parent, std::function<void()> closed = {});

}  // namespace kavra
