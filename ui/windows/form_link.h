// The notice window of every subsystem: three lines and "Ok"; the third line is a web address.
#pragma once

#include <QDialog>
#include <QLabel>
#include <array>

#include "ui/graphics/cards_button.h"
#include "words/words.h"

namespace kavra {

inline constexpr int kNoticeLineLeft = 20;

// Client width for the widest line `widest` (pixels): w = widest + left margin; w + 50 from 350 on,
// else 400.
int NoticeClientWidth(int widest);

class LinkWindow : public QDialog {
    Q_OBJECT

public:
    LinkWindow(const Words& words, const QString& line1, const QString& line2, const QString& link, bool newButtons,
               QWidget* parent = nullptr);
    QLabel* Line(int index) const { return lines_[index]; }
    CardsButton* OkButton() const { return ok_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<QLabel*, 3> lines_{};
    CardsButton* ok_ = nullptr;
};

// ShowNotice: the modal notice window; returns at once and deletes the window when it closes.
void ShowNotice(const Words& words, const QString& line1, const QString& line2, const QString& link, bool newButtons,
                QWidget* parent);

}  // namespace kavra
