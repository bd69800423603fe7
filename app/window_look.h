// The look of the secondary windows as the settings choose it; a missing graphics library is
// reported through the records' message boxes.
#pragma once

#include "ui/windows/aux_window.h"

namespace kavra {

class RecordsContext;

AuxLook AuxLookFor(RecordsContext& records);

}  // namespace kavra
