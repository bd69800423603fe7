#include "app/guest_book.h"

#include <QDateTime>

#include "app/main_window.h"
#include "app/texts.h"
#include "app/web_services.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "ui/extras/news_chat.h"

namespace kavra {

GuestBook::GuestBook(MainWindow& window) : QObject(&window), main_(window) {}

void GuestBook::Open() {
    if (window_) {
        window_->raise();
        window_->activateWindow();
        return;
    }
    window_ =
        new ChatWindow(main_.WordTable(), *this, options_, AuxLookFor(main_.Records()), &main_, ChatBoard::GuestBook);
    connect(window_, &ChatWindow::OptionsChanged, this, [this](const ChatOptions& options) { options_ = options; });
    connect(window_, &ChatWindow::NoticeWanted, this, [this](const QString& text) { main_.Notice(text); });
    connect(window_, &ChatWindow::EffectWanted, this,
            [this](const QString& name) { main_.PlayEffect(name.toLatin1().constData()); });
    main_.OpenDialog(window_);
}

Job<std::optional<ChatLines>> GuestBook::ReadJob() { return main_.Web().GuestBookJob(); }

Job<bool> GuestBook::PostJob(const QString& text) {
    return main_.Web().PostGuestBookJob(text,
                                        ChatDateText(QDateTime::currentDateTime(), ProductNameText(main_.WordTable())));
}

bool GuestBook::PassportValid() const { return main_.Web().ChatPassportValid(); }

QDialog* GuestBook::OpenPassport(QWidget* parent) { return main_.World().OpenPassport(parent); }

}  // namespace kavra
