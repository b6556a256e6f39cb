#pragma once

#include "shell/kit/ImageList.h"

#include <QPixmap>

// The pictures of the main window, drawn when the program starts: the 16 by
// 16 list of the tree nodes and toolbar buttons, the list of drag and object
// icons, and the pane backgrounds.
namespace ShellImages {
// Each list is drawn once, on its first use.
const ImageList &Small();      // iml16x16
const ImageList &Icons();      // imlIcons
const ImageList &Background(); // imlBackground
QPixmap Logo(int size);
}
