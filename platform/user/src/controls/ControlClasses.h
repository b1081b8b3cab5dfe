// The registrars of the platform's system classes. Each fills a WNDCLASSEXA
// with hInstance = hSystem (the window library's module: that makes it a
// system class), the style the platform gives the class (CS_GLOBALCLASS where
// it has it), the extra bytes it needs and its window procedure, and calls
// RegisterClassExA. window/SystemClasses.cpp calls each of them once, before
// the first class lookup of the process.
#pragma once

#include <windows.h>

namespace platform::user {

// --- Controls ---
void RegisterButtonClass(HINSTANCE hSystem);      // "Button"
void RegisterStaticClass(HINSTANCE hSystem);      // "Static"
void RegisterEditClass(HINSTANCE hSystem);        // "Edit"
void RegisterListBoxClass(HINSTANCE hSystem);     // "ListBox"
void RegisterComboBoxClass(HINSTANCE hSystem);    // "ComboBox"
void RegisterComboLBoxClass(HINSTANCE hSystem);   // "ComboLBox", the combo box's drop-down list
void RegisterScrollBarClass(HINSTANCE hSystem);   // "ScrollBar"

// --- Dialogs ---
void RegisterDialogClass(HINSTANCE hSystem);      // "#32770"

} // namespace platform::user
