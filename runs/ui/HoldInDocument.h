#pragma once

#include "document/OrvaneDoc.h"

#include <QObject>

// Gives the document one of its windows (a calibration wizard, the single-axis dialog) for as long
// as the window lives: as the window goes, the document forgets it, unless it holds another by then.
template <class Window>
void HoldInDocument(COrvaneDoc& doc, Window* window, Window* (COrvaneDoc::*held)() const,
                    void (COrvaneDoc::*hold)(Window*)) {
    (doc.*hold)(window);
    QObject::connect(window, &QObject::destroyed, [&doc, window, held, hold] {
        if ((doc.*held)() == window)
            (doc.*hold)(nullptr);
    });
}
