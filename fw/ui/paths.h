#pragma once
// The one crossing of a file system path between the widgets (a file dialog, a path field) and
// the program (fw/core/paths.h): the path keeps the file system's bytes, never Windows-1250.
#include "fw/ui/fw_ui_api.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

class Dialog;

FW_UI_API QString pathToQt(std::string_view path);
FW_UI_API std::string pathFromQt(const QString& path);

// Whether the control of the dialog is a path field (fw::registerPathField): its itemText,
// setItemText and userType take and give the path in the file system's form.
FW_UI_API bool isPathItem(const Dialog& dialog, std::uint32_t id);
// The property that marks a path field's widget.
inline constexpr const char* kPathProperty = "fwPath";

} // namespace fw
