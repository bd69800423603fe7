#include "resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitBuiltinResources() { Q_INIT_RESOURCE(kavra_builtin); }

namespace kavra {

void InitResources() {
    static const bool initialised = [] {
        InitBuiltinResources();
        return true;
    }();
    (void)initialised;
}

}  // namespace kavra
