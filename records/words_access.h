#pragma once
// The words table of the interface. Until the table library is part of the build, a stand-in that
// knows only the English texts keeps the records buildable.
#if defined(KAVRA_HAVE_WORDS)
#include "ui/words/words.h"
#else
#include <set>
#include <string>
#include <string_view>

namespace kavra {

class Words {
public:
    void SetLanguage(int language) { language_ = language; }
    int Language() const { return language_; }
    const std::string& Word(std::string_view english) const { return *asked_.emplace(english).first; }

private:
    int language_ = 0;
    mutable std::set<std::string, std::less<>> asked_;
};

}  // namespace kavra
#endif
