// The framework's standard dialogs the system uses: the colour chooser.
#pragma once

#include <afxwin.h>

#include <mfc/CColorDialog.h>
