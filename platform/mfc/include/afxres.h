// The framework's standard command and resource ids.
#pragma once

#define AFX_IDS_APP_TITLE 0xE000   // string: the program's title
#define ID_HELP 0xE146
#define ID_CONTEXT_HELP 0xE145
#define AFX_IDW_STATUS_BAR 0xE801  // the message bar's control id
#define AFX_IDW_PANE_FIRST 0xE900
