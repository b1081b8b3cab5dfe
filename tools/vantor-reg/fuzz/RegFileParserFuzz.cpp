// Hostile .reg files: the parser must answer every input with operations
// or an error, never read outside it, and what it accepts must survive a
// trip through the exporter's form.
#include "CRegExporter.h"
#include "CRegFileParser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData)
{
    const std::string_view strFile(reinterpret_cast<const char*>(pData), cbData);
    std::vector<tagREG_OPERATION> vecOperations;
    std::string strError;
    if (!CRegFileParser::Parse(strFile, &vecOperations, &strError)) {
        if (strError.rfind("line ", 0) != 0 || !vecOperations.empty())
            std::abort();
        return 0;
    }
    for (const tagREG_OPERATION& operation : vecOperations) {
        if (operation.operation != ERegOperation::SetValue)
            continue;
        // Re-exported, the value reads back to the same type and bytes.
        const std::string strFileAgain = "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n" +
                                         CRegExporter::FormatValue(operation.strValue, operation.dwType,
                                                                   operation.strData);
        std::vector<tagREG_OPERATION> vecAgain;
        if (!CRegFileParser::Parse(strFileAgain, &vecAgain, &strError) || vecAgain.size() != 2 ||
            vecAgain[1].dwType != operation.dwType || vecAgain[1].strData != operation.strData ||
            vecAgain[1].strValue != operation.strValue)
            std::abort();
    }
    return 0;
}
