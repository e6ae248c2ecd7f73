/*
 * Builds a CStringRC from a string-table id; unknown ids give empty text.
 */
#include "framework/core/StringRC.h"

#include "framework/core/StringTable.h"

CStringRC::CStringRC(unsigned id) : m_str(fw::LoadString(id)) {}
