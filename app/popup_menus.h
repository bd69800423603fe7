// The window's two pop-up menus and what their items do: "General score", "Exit to menu", "To
// change a name", "Speed", "Radio", "Chat", "Help", "About"; and "Convention" and "Comment", offered
// over the caption picture of the menu and over the game information panel of the table.
#pragma once

#include <QObject>
#include <QPoint>
#include <string>

class QAction;
class QMenu;

namespace kavra {

class GuestBook;
class MainWindow;

class PopupMenus : public QObject {
    Q_OBJECT

public:
    // Items that need a session or the dismissed intro start disabled.
    explicit PopupMenus(MainWindow& window);

    QMenu* Main() const { return popup_; }
    QMenu* Second() const { return popup2_; }
    // The right click at `point` (window coordinates) opens one of the two menus at `globalPoint`.
    void Open(const QPoint& point, const QPoint& globalPoint);

    void ApplyTexts();
    // "General score", "Exit to menu" and "Convention" belong to a game being played; the menu also
    // disables "To change a name".
    void SessionItemsEnabled(bool on);
    void NameChangeEnabled(bool on);
    // "Radio" and "Chat" wait until the intro is gone.
    void IntroDismissed();

    void ShowGeneralScore();
    // "To change a name": the name window as for a new player; the session goes on under the new name.
    void ChangeName();
    // "Comment": the guest book.
    GuestBook& Guests() { return *guestBook_; }

private:
    // Whether a right click at `point` asks for the second pop-up menu.
    bool SecondPopupAt(const QPoint& point) const;
    void NameChanged(const std::string& dealsAtStart, int slot);
    void ShowConvention();
    void ShowComment();

    MainWindow& window_;
    GuestBook* guestBook_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* GenCount = nullptr;
    QAction* Quit = nullptr;
    QAction* ChangeNameItem = nullptr;
    QAction* MSpeed = nullptr;
    QAction* Help = nullptr;
    QAction* About = nullptr;
    QAction* MRadio = nullptr;
    QAction* MChat = nullptr;
    QMenu* popup2_ = nullptr;
    QAction* MConv = nullptr;
    QAction* Book = nullptr;
};

}  // namespace kavra
