// The one place where the library shows a message box: a warning with no
// owner window. A null caption gives the platform's default caption.
#pragma once

void ShowHardwareMessage(const char* pszText, const char* pszCaption);
