#pragma once

#include "document/ErrorMapHook.h"

// The error-map model of each volumetric compensation model of a template: 0 and 7 the rigid
// vertical bridge, 1 and 2 the bridge with Y-beam flex, 3 the horizontal arm with Z flex, 4 and 5
// the two rotary-table models, 6 the rigid column, 8 the column with X/Y flex; an empty owner for
// any other value.
ErrorMapHook::Owner CreateErrorMap(int volCompModel);

// The document's hook: the maps above and their machine type codes.
ErrorMapHook ErrorMapModels();
