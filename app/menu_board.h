// The values of the menu's status board: fetched in the background whenever a page comes up, one
// request at a time, and handed to the menu, which always draws the last known value of a page.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "ui/jobs/job_slot.h"
#include "ui/windows/account_requests.h"

namespace kavra {

class MainMenuView;
class WebServices;

class MenuBoard : public QObject {
    Q_OBJECT

public:
    // `account` names the account whose points page 6 shows, with its password: a balance is read
    // only by its owner.
    MenuBoard(MainMenuView& menu, const WebServices& web, std::function<AccountLogin()> account);

private:
    void Fetch(int page);

    MainMenuView& menu_;
    const WebServices& web_;
    std::function<AccountLogin()> account_;
    JobSlot slot_;
    // A page that came up while another one was being read: read once that answer is in.
    int waiting_ = 0;
};

}  // namespace kavra
