#pragma once

#include "docdialogs/TemplateTable.h"
#include "document/AxisData.h"

#include <string>

// The text under the model list that tells how the row's line would be stepped at its longest and
// shortest travel; empty while a needed field is empty or a travel has at most one step; why the
// line cannot be run when its longest travel takes more steps than a run can.
std::string StepsPreview(const CTemplateTable::Row& row, bool incrementCorrection);
// The row's line at its shortest travel (the nominal limits pulled in by half the tolerance).
CAxisData ShortestTravel(const CTemplateTable::Row& row, bool incrementCorrection);
// The row's line at its longest travel (the nominal limits pushed out by half the tolerance).
CAxisData LongestTravel(const CTemplateTable::Row& row, bool incrementCorrection);
