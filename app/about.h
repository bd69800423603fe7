// The about window of the main window's menu: the facts of this build and the services in use.
#pragma once

#include <string>

#include "ui/windows/about_window.h"

namespace kavra {

class MainWindow;
class RecordsContext;

// This build's version, build date and licence, and the sites of the services the settings use.
AboutFacts AboutFactsOf(const RecordsContext& records, const std::string& accountUrl);
AboutWindow* OpenAboutWindow(MainWindow& window);

}  // namespace kavra
