// The framework's extension classes the system uses: the form view.
#pragma once

#include <afxwin.h>

#include <mfc/CFormView.h>
