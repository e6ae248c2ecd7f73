#pragma once

#include <QFont>

class QLabel;

// The narrow value fields of the monitors and wizards take a smaller font rather than cut their
// text off: the label gets the wanted font, or the largest smaller pixel size in which its whole
// text fits its width (6 pixels at the least).
void FitTextToWidth(QLabel* label, const QFont& wanted);

// The width a label's text may take: its contents less the indent Qt gives framed labels and a
// margin of 2 pixels either side.
int TextRoom(const QLabel* label);
