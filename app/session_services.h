// What the sessions of every kind use around their table: the records, the web services, the
// online account with its sessions and windows, and the window that holds them (it is also the
// parent of the windows they open).
#pragma once

class QWidget;

namespace kavra {

class AccountSessions;
class AccountWindows;
class RecordsContext;
class SessionOwner;
class WebServices;
class WorldWindows;
struct AccountData;

struct SessionServices {
    RecordsContext& records;
    WebServices& web;
    WorldWindows& world;
    AccountData& account;
    AccountSessions& accountGames;
    AccountWindows& accountWindows;
    SessionOwner& owner;
    QWidget& window;
};

}  // namespace kavra
