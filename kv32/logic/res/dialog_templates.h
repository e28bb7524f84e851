// Every dialog template of the workstation at once. Each group registers its templates when
// the program first uses one of them; a check over all of them wants them all now.
#pragma once

void Kv32RegisterDialogTemplates();
