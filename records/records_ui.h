#pragma once
// What the records need from the user interface. The main window implements it; tests record the
// calls. Texts arrive already in the current language, as UTF-8.
#include <string>

namespace kavra {

class RecordsUi {
public:
    virtual ~RecordsUi() = default;

    // A modal error message with an OK button.
    virtual void ShowError(const std::string& text) = 0;

    // A modal warning with the error icon and an OK button.
    virtual void ShowWarning(const std::string& text) = 0;

    // The music of the menu is copied to a temporary file; the settings writer removes it first.
    virtual void DeleteTemporaryMusicFile() {}
};

}  // namespace kavra
