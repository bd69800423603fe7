#pragma once
// What the records need from the user interface. The main window implements it; tests record the
// calls. Texts arrive already in the current language, as UTF-8.
#include <string>

namespace kavra {

class RecordsUi {
public:
    virtual ~RecordsUi() = default;

    // An error message with an OK button; it keeps the window from input until read, but returns at once.
    virtual void ShowError(const std::string& text) = 0;

    // A warning with the error icon and an OK button; it returns at once, like ShowError.
    virtual void ShowWarning(const std::string& text) = 0;

    // The music of the menu is copied to a temporary file; the settings writer removes it first.
    virtual void DeleteTemporaryMusicFile() {}
};

}  // namespace kavra
