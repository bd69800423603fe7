// The check of a picture library file before it is registered as a resource.
#pragma once

#include <QByteArray>

namespace kavra {

// True when `data` is a whole binary resource library whose every entry lies inside it; a damaged
// or foreign file is refused before it is registered.
bool IsValidResourceLibrary(const QByteArray& data);

}  // namespace kavra
