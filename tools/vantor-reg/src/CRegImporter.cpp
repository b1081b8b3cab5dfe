/*
 * Replays a parsed operation list inside a single platform::registry::Transact call. List order
 * matters: a CreateKey entry opens the key that the SetValue and DeleteValue entries after it
 * write to, through the handle kept in CCurrentKey. The first nonzero result ends the loop and is
 * returned from the callback, and Apply turns it into the message.
 */
#include "CRegImporter.h"

#include "CRegKeyPath.h"
#include "RegText.h"

#include <platform/registry.h>
#include <shlwapi.h>

namespace {

// The key the value lines below a [key] line write to.
class CCurrentKey {
public:
    CCurrentKey() = default;
    CCurrentKey(const CCurrentKey&) = delete;
    CCurrentKey& operator=(const CCurrentKey&) = delete;
    ~CCurrentKey() { Close(); }

    LONG Create(const tagREG_OPERATION& operation)
    {
        // RegCreateKeyExA overwrites m_hKey, so the previous key's handle would leak without this.
        Close();
        return RegCreateKeyExA(operation.hRoot, operation.strPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                               &m_hKey, nullptr);
    }
    HKEY Handle() const { return m_hKey; }

private:
    void Close()
    {
        if (m_hKey)
            RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }

    HKEY m_hKey = nullptr;
};

LONG ApplyOne(const tagREG_OPERATION& operation, CCurrentKey& currentKey)
{
    switch (operation.operation) {
    case ERegOperation::CreateKey:
        return currentKey.Create(operation);
    case ERegOperation::DeleteKey: {
        const LONG lResult = static_cast<LONG>(SHDeleteKeyA(operation.hRoot, operation.strPath.c_str()));
        return lResult == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : lResult;
    }
    case ERegOperation::SetValue:
        return RegSetValueExA(currentKey.Handle(), operation.strValue.c_str(), 0, operation.dwType,
                              reinterpret_cast<const BYTE*>(operation.strData.data()),
                              static_cast<DWORD>(operation.strData.size()));
    case ERegOperation::DeleteValue: {
        const LONG lResult = RegDeleteValueA(currentKey.Handle(), operation.strValue.c_str());
        return lResult == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : lResult;
    }
    }
    return ERROR_INVALID_PARAMETER;
}

} // namespace

BOOL CRegImporter::Apply(const std::vector<tagREG_OPERATION>& vecOperations, std::string* pstrError)
{
    // Stays 0 when the error comes from Transact itself and not from an operation; the message
    // then has no "line N: " prefix.
    int nFailedLine = 0;
    const LONG lResult = platform::registry::Transact([&] {
        // Declared inside the callback so that its destructor closes the last key before Transact
        // gets control back to end the transaction.
        CCurrentKey currentKey;
        for (const tagREG_OPERATION& operation : vecOperations) {
            if (LONG lError = ApplyOne(operation, currentKey)) {
                nFailedLine = operation.nLine;
                return lError;
            }
        }
        return static_cast<LONG>(ERROR_SUCCESS);
    });
    if (lResult == ERROR_SUCCESS)
        return TRUE;
    *pstrError = (nFailedLine ? "line " + std::to_string(nFailedLine) + ": " : std::string()) +
                 RegistryErrorText(lResult) + "; nothing was imported";
    return FALSE;
}
