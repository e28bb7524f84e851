// A window-free form that reaches up into a dialog: the layer check must refuse it.
#pragma once

#include "kv32/ui/dialogs/kv_dialog.h"
