// The framework's standard dialogs the system uses: the colour chooser
// and property sheets.
#pragma once

#include <afxwin.h>

#include <mfc/CColorDialog.h>
#include <mfc/CPropertyPage.h>
#include <mfc/CPropertySheet.h>
