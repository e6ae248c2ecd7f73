#pragma once

#include <QIcon>
#include <QString>

namespace fw::qt {

// The icon of an image file, read when it is first drawn or measured: a command table names many
// icons that only a menu or a hidden toolbar shows, and reading a drawing means parsing it. A
// picture drawn from it ahead, "<folder>/<w>x<h>/<name>.png" beside "<folder>/<name>.svg", is shown
// at its own size in its place, so the toolbars' icons cost no drawing at start.
QIcon FileIcon(const QString& fileName);

// Where FileIcon looks for the picture of fileName ready at that size.
QString ReadyPictureName(const QString& fileName, QSize size);

} // namespace fw::qt
