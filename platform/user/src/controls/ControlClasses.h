// The registrars of the standard control classes: each fills in its class
// (style, window extra bytes, procedure) for the given module and registers
// it. The window library calls them once with its own module handle, which
// puts the classes among the system's.
#pragma once

#include <windows.h>

void RegisterButtonClass(HINSTANCE hSystem);
void RegisterStaticClass(HINSTANCE hSystem);
void RegisterScrollBarClass(HINSTANCE hSystem);
void RegisterEditClass(HINSTANCE hSystem);
// LISTBOX, and "ComboLBox", the same list as a combo box's drop-down part.
void RegisterListBoxClass(HINSTANCE hSystem);
void RegisterComboBoxClass(HINSTANCE hSystem);
// The dialog class "#32770" (src/dialogs).
void RegisterDialogClass(HINSTANCE hSystem);
