#pragma once
// The words table the records take their message texts and default names from.
#include "words/words.h"
