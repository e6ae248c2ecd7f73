#pragma once

#include <QIcon>
#include <QString>

#include <memory>

namespace fw::qt {

class PictureSheets;

// The icon of an image file, read when it is first drawn or measured: a command table names many
// icons that only a menu or a hidden toolbar shows, and reading a drawing means parsing it. A
// picture drawn from it ahead is shown at its own size in its place, so the toolbars' icons cost no
// drawing at start: from the sheets given, which all the icons of one command table share, or else from
// "<folder>/<w>x<h>/<name>.png" beside "<folder>/<name>.svg". The sizes of those pictures are the
// sizes the icon offers, so a window system that takes an icon at each size it offers (the
// program's window icon) gets them ready.
QIcon FileIcon(const QString& fileName, std::shared_ptr<PictureSheets> sheets = nullptr);

// Where FileIcon looks for the picture of fileName ready at that size.
QString ReadyPictureName(const QString& fileName, QSize size);

} // namespace fw::qt
