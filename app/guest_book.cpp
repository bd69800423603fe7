/*
 * Lets the chat window serve the guest book. Open makes one window, tracked by a QPointer so that
 * a deleted window is made anew on the next call, and wires its signals back to the host. The
 * window pulls reads and posts through ReadJob and PostJob, which go to the web services, and asks
 * for the passport through the world windows.
 */
#include "app/guest_book.h"

#include <QDateTime>

#include "app/texts.h"
#include "app/web_services.h"
#include "app/window_host.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "records/records_context.h"
#include "ui/extras/news_chat.h"

namespace kavra {

GuestBook::GuestBook(WindowHost& host, WebServices& web, WorldWindows& world)
    : QObject(host.DialogParent()), host_(host), web_(web), world_(world) {}

void GuestBook::Open() {
    if (window_) {
        window_->raise();
        window_->activateWindow();
        return;
    }
    window_ = new ChatWindow(host_.WordTable(), *this, options_, AuxLookFor(host_.Records()), host_.DialogParent(),
                             ChatBoard::GuestBook);
    // Options are copied back on every change, so the next window opened in this run starts with
    // the marks already set.
    connect(window_, &ChatWindow::OptionsChanged, this, [this](const ChatOptions& options) { options_ = options; });
    connect(window_, &ChatWindow::NoticeWanted, this, [this](const QString& text) { host_.Notice(text); });
    connect(window_, &ChatWindow::EffectWanted, this,
            [this](const QString& name) { host_.PlayEffect(name.toLatin1().constData()); });
    host_.OpenDialog(window_);
}

Job<std::optional<ChatLines>> GuestBook::ReadJob() { return web_.GuestBookJob(); }

Job<bool> GuestBook::PostJob(const QString& text) {
    return web_.PostGuestBookJob(text, ChatDateText(QDateTime::currentDateTime(), ProductNameText(host_.WordTable())));
}

bool GuestBook::PassportValid() const { return web_.ChatPassportValid(); }

QDialog* GuestBook::OpenPassport(QWidget* parent) { return world_.OpenPassport(parent); }

}  // namespace kavra
