// The connection wait window of a network game: a first line that says what is awaited, three lines
// for the players who have joined, OK (the host starts the game) and Cancel. It only shows; the
// application fills its lines from the host or the client and decides what OK and Cancel do.
#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <array>

#include "ui/windows/aux_window.h"

namespace kavra {

class CardsButton;
class Words;

class ConnectionWaitWindow : public QDialog {
    Q_OBJECT

public:
    ConnectionWaitWindow(const Words& words, const AuxLook& look, QWidget* parent = nullptr);

    void SetFirstLine(const QString& text);
    // Players 2, 3 and 4 ("The second player was connected...", ...), by player number.
    void ShowPlayerLine(int player, bool shown);
    void SetOkEnabled(bool on);
    // How the table will deal (the host's window); an empty text hides the line.
    void SetDealLine(const QString& text);
    void SetCancelEnabled(bool on);

    QLabel* FirstLine() const { return lines_[0]; }
    QLabel* PlayerLine(int player) const { return lines_[static_cast<std::size_t>(player - 1)]; }
    QLabel* DealLine() const { return dealLine_; }
    CardsButton* OkButton() const { return ok_; }
    CardsButton* CancelButton() const { return cancel_; }

signals:
    void okClicked();
    void cancelClicked();

protected:
    // Escape is Cancel, and only while Cancel may be used.
    void reject() override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QLabel*, 4> lines_{};
    QLabel* dealLine_ = nullptr;
    CardsButton* ok_ = nullptr;
    CardsButton* cancel_ = nullptr;
    QImage background_;  // design 4 only
};

}  // namespace kavra
