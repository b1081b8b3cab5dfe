// The framework's windows: the application, windows and their message
// maps, device contexts and GDI objects, menus.
#pragma once

#include <afx.h>
#include <afxres.h>
#include <afxpriv.h>

#include <mfc/CPoint.h>
#include <mfc/CRect.h>
#include <mfc/CCmdTarget.h>
#include <mfc/CGdiObject.h>
#include <mfc/CDC.h>
#include <mfc/CMenu.h>
#include <mfc/CWnd.h>
#include <mfc/CDataExchange.h>
#include <mfc/CDialog.h>
#include <mfc/CWinThread.h>
#include <mfc/CWinApp.h>
#include <mfc/CButton.h>
#include <mfc/CComboBox.h>
#include <mfc/CEdit.h>
#include <mfc/CListBox.h>
#include <mfc/CScrollBar.h>
#include <mfc/CStatic.h>
