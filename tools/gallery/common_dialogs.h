#pragma once
// The toolkit's own dialogs (file, print, font, colour) as the program shows them, to PNG.
#include <QDir>

namespace fw {
class View;
}

namespace gallery {

// Writes file-dialog-<lang>.png, print-dialog-<lang>.png, font-dialog-<lang>.png and
// colour-dialog-<lang>.png; `printed` is the window the print dialog prints.
bool renderCommonDialogs(const QDir& out, const char* lang, fw::View& printed);

} // namespace gallery
