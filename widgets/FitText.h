#pragma once

#include <QFont>

class QLabel;
class QWidget;

// The narrow value fields of the monitors and wizards take a smaller font rather than cut their
// text off: the label gets the wanted font, or the largest smaller pixel size in which its whole
// text fits its width (6 pixels at the least).
void FitTextToWidth(QLabel* label, const QFont& wanted);

// The width a label's text may take: its contents less the indent Qt gives framed labels and a
// margin of 2 pixels either side.
int TextRoom(const QLabel* label);

// A window at least as wide as its title needs beside the window manager's buttons, so the title
// bar does not cut the title short. Call it after the title and the layout are set.
void FitWindowTitle(QWidget* window);
