#pragma once
// The kind of game a session plays. The session sets it once, when it is made; the history, the
// statistics, the end-of-session update, the general score and the end-of-game window read it. The
// numbers are the ones the records have always used; a history line keeps the kind as a letter
// (none, "A", "T", "N").
namespace kavra {

enum class GameKind { Computer = 0, RatedAccount = 1, OnlineServer = 2, Network = 3 };

}  // namespace kavra
