// The framework's collections as the system uses them.
#pragma once

#include <afx.h>

#include <mfc/CStringList.h>
#include <mfc/CDWordArray.h>
