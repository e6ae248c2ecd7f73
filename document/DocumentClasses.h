#pragma once

#include "framework/core/ClassRegistry.h"

// The record classes of the calibration document under their stored names, each with the schemas
// a reader accepts. The main program and the export program read with the same table.
const fw::ClassRegistry& DocumentClasses();
