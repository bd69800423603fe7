/*
 * Fetches the menu's status-board pages one background job at a time and hands each answer to the
 * menu; requests arriving meanwhile keep only the latest page.
 */
#include "app/menu_board.h"

#include "app/web_services.h"
#include "ui/jobs/background_job.h"
#include "ui/render/main_menu_view.h"

namespace kavra {

MenuBoard::MenuBoard(MainMenuView& menu, const WebServices& web, std::function<AccountLogin()> account)
    : QObject(&menu), menu_(menu), web_(web), account_(std::move(account)) {
    menu_.BoardWanted = [this](int page) { Fetch(page); };
}

void MenuBoard::Fetch(int page) {
    const auto done = [this, page](std::optional<BoardReading> reading) {
        menu_.ShowBoardReading(page, std::move(reading));
        const int next = waiting_;
        waiting_ = 0;
        // Only one page waits, so newer requests overwrite it: asking for 2 then 3 while 1 loads
        // fetches only 3. A waiting page equal to the answered one is skipped.
        if (next != 0 && next != page) Fetch(next);
    };
    if (slot_.Busy()) {
        waiting_ = page;
        return;
    }
    slot_.Run<std::optional<BoardReading>>(this, web_.BoardJob(page, account_()), done, Waiting::Background);
}

}  // namespace kavra
