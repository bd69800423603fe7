// The about window of the main window's menu: the facts of this build and the services in use.
#pragma once

#include <string>

#include "ui/windows/about_window.h"

namespace kavra {

class RecordsContext;
class WebServices;
class WindowHost;

// This build's version, build date and licence, and the sites of the services the settings use.
AboutFacts AboutFactsOf(const RecordsContext& records, const std::string& accountUrl);
// Opens it over the host, with the account service of `web` among the services.
AboutWindow* OpenAboutWindow(WindowHost& host, const WebServices& web);

}  // namespace kavra
