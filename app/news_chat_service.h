// The news and chat notices of the main menu, wired to the web services, the state files beside
// the application folder, the chat window and the passport.
#pragma once

#include <memory>

namespace kavra {

class MainWindow;
class NewsChat;

std::unique_ptr<NewsChat> MakeNewsChat(MainWindow& window);

}  // namespace kavra
