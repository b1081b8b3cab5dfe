// The framework's wrappers of the common controls.
#pragma once

#include <afxwin.h>

#include <commctrl.h>

#include <mfc/CImageList.h>
#include <mfc/CListCtrl.h>
#include <mfc/CProgressCtrl.h>
#include <mfc/CRichEditCtrl.h>
#include <mfc/CSliderCtrl.h>
#include <mfc/CTabCtrl.h>
#include <mfc/CToolTipCtrl.h>
