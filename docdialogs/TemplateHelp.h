#pragma once

#include <string>

// The context help of the template editor's controls, by help topic; empty for a topic without text.
std::string TemplateHelpText(int topic);
