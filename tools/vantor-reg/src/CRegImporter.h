// Applies the operations of a .reg file to the registry in one
// transaction: all of them or, at the first failure, none.
#pragma once

#include "CRegFileParser.h"

#include <string>
#include <vector>

class CRegImporter {
public:
    // FALSE with "line N: ..." when an operation fails; nothing is then
    // changed. Deleting what is not there is no failure (as regedit does).
    static BOOL Apply(const std::vector<tagREG_OPERATION>& vecOperations, std::string* pstrError);
};
