// Joins the card table to the main window: the session start, the sounds, the menu song and the
// speed window of the pop-up menu.
#pragma once

#include <memory>

#include "ui/table/card_table.h"

namespace kavra {

class MainWindow;

// The table lives as long as the returned object; keep it beside the window.
std::unique_ptr<CardTable> AttachCardTable(MainWindow& window);

}  // namespace kavra
