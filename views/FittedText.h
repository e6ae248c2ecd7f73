#pragma once

#include <QString>

class QPainter;
class QRect;

// Draws one line of text aligned in a box, in the painter's font or, where that is too wide for
// the box (a long number, a wide substitute for the wanted font), in a smaller size that fits.
void DrawFittedText(QPainter& painter, const QRect& box, int alignment, const QString& text);
