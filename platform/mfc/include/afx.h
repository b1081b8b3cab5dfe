// The framework's core: objects with run-time classes, exceptions,
// strings and files.
#pragma once

#include <windows.h>

#include <mfc/CObject.h>
#include <mfc/CException.h>
#include <afxstr.h>
#include <mfc/CFile.h>
