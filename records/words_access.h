#pragma once
// The words table of the interface. Until the table library lands, a stand-in that knows only the
// English texts keeps the records buildable.
#if __has_include("ui/words/words.h")
#include "ui/words/words.h"
#else
#include <string>
#include <string_view>

namespace kavra {

class Words {
public:
    void SetLanguage(int language) { language_ = language; }
    int Language() const { return language_; }
    const std::string& Word(std::string_view english) const {
        last_ = std::string(english);
        return last_;
    }

private:
    int language_ = 0;
    mutable std::string last_;
};

}  // namespace kavra
#endif
