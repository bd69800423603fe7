#pragma once
// The online account held while the game runs: the account state the menu, the windows and the
// sessions read, and the records last read from the account service. The log-in that fills it at
// start-up is the network's; the user file and the account states are the records'.
#include <array>
#include <string>

#include "protocol/web_records.h"
#include "protocol/web_replies.h"
#include "records/user_file.h"

namespace kavra {

struct AccountData {
    int AccountState = kNotLoggedIn;
    protocol::web::TZuZUser user;
    protocol::web::TZuZGame game;
    bool gameRead = false;
    protocol::web::Rows<protocol::web::TZuZTop10> topTen;
    bool topTenRead = false;
    protocol::web::TInfo14 bestProfile;
    int memberCount = 0;
    bool memberCountRead = false;
    // Picture slots: 0 the own account picture, 1 the best player's (JPEG bytes).
    std::array<std::string, 2> pictures;
    std::array<bool, 2> pictureLoaded{};
    bool userFile = false;  // the user file exists (found at start-up or written by Save)
};

}  // namespace kavra
