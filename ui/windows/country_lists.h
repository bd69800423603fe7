// What the passport and the account window share: the country list drawn with flags, and typed
// characters checked one by one.
#pragma once

#include <QComboBox>
#include <QValidator>
#include <functional>
#include <string>
#include <vector>

namespace kavra {

inline constexpr int kCountryRowHeight = 18;

// Rows 18 pixels high with the flag, then the name 8 pixels to its right; long lists scroll.
void StyleCountryList(QComboBox* list);
// The countries of a continent (names in number order, "Unknown" first), `number` selected.
void FillCountryList(QComboBox* list, int continent, const std::vector<std::string>& names, int number);

// A character check (the typed-character mode of the field checks): true when it is refused.
using RefusedCharacter = std::function<bool(const std::string& character)>;

// A text holding a refused character (a paste, say) is refused whole, so the field never holds one.
class TypedCharacters : public QValidator {
public:
    TypedCharacters(RefusedCharacter refused, QObject* parent) : QValidator(parent), refused_(std::move(refused)) {}
    State validate(QString& input, int&) const override;

private:
    RefusedCharacter refused_;
};

}  // namespace kavra
