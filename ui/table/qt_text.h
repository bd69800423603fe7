// UTF-8 texts of the engine and the records as Qt strings.
#pragma once

#include <QString>
#include <string>

namespace kavra {

inline QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace kavra
