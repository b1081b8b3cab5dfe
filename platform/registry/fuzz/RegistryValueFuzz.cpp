// Values of any type and size, read back into buffers of any size: the
// answers must follow the platform's rules and never touch a byte outside
// the caller's buffer. Input: type (1 byte), buffer size (1 byte), data.
#include <platform/registry.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

HKEY FuzzKey()
{
    static HKEY s_hKey = [] {
        const std::string strPath = "/tmp/vantor-registry-fuzz-" + std::to_string(getpid()) + ".db";
        std::remove(strPath.c_str());
        setenv("VANTOR_REGISTRY", strPath.c_str(), 1);
        platform::registry::CloseDatabase();
        HKEY hKey = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) !=
            ERROR_SUCCESS)
            std::abort();
        std::atexit([] {
            platform::registry::CloseDatabase();
            const std::string strPath = std::getenv("VANTOR_REGISTRY");
            for (const char* pszSuffix : {"", "-wal", "-shm"})
                std::remove((strPath + pszSuffix).c_str());
        });
        return hKey;
    }();
    return s_hKey;
}

bool IsString(DWORD dwType)
{
    return dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_MULTI_SZ;
}

void Check(bool bHolds)
{
    if (!bHolds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t cbInput)
{
    if (cbInput < 2)
        return 0;
    const DWORD dwType = pInput[0] % 12;
    const DWORD cbBuffer = pInput[1];
    const std::string strData(reinterpret_cast<const char*>(pInput + 2), cbInput - 2);
    HKEY hKey = FuzzKey();
    Check(RegSetValueExA(hKey, "v", 0, dwType, reinterpret_cast<const BYTE*>(strData.data()),
                         static_cast<DWORD>(strData.size())) == ERROR_SUCCESS);

    // An exactly sized heap buffer, so a write past it is caught.
    std::vector<BYTE> vecBuffer(cbBuffer ? cbBuffer : 1, 0xAA);
    DWORD dwGotType = 0, cbData = cbBuffer;
    const LONG lResult = RegQueryValueExA(hKey, "v", nullptr, &dwGotType, vecBuffer.data(), &cbData);
    Check(dwGotType == dwType);
    Check(cbData == strData.size());
    if (cbBuffer < strData.size()) {
        Check(lResult == ERROR_MORE_DATA);
        return 0;
    }
    Check(lResult == ERROR_SUCCESS);
    Check(std::memcmp(vecBuffer.data(), strData.data(), strData.size()) == 0);
    // Beyond the data only a string's missing terminator may be added.
    for (size_t i = strData.size(); i < cbBuffer; ++i)
        Check(vecBuffer[i] == 0xAA || (IsString(dwType) && vecBuffer[i] == 0 && i < strData.size() + 2));

    DWORD cbSize = 0;
    Check(RegQueryValueExA(hKey, "v", nullptr, nullptr, nullptr, &cbSize) == ERROR_SUCCESS);
    Check(cbSize == strData.size());
    return 0;
}
