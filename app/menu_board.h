// The values of the menu's status board: fetched in the background whenever a page comes up, one
// request at a time, and handed to the menu, which always draws the last known value of a page.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "ui/jobs/background_job.h"

namespace kavra {

class MainMenuView;
class WebServices;

class MenuBoard : public QObject {
    Q_OBJECT

public:
    // `accountNick` names the account whose points page 6 shows.
    MenuBoard(MainMenuView& menu, const WebServices& web, std::function<std::string()> accountNick);

private:
    void Fetch(int page);

    MainMenuView& menu_;
    const WebServices& web_;
    std::function<std::string()> accountNick_;
    JobSlot slot_;
    // A page that came up while another one was being read: read once that answer is in.
    int waiting_ = 0;
};

}  // namespace kavra
