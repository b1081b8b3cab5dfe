// QX_RIAA.ax as a program meets it: loaded from the build's program
// folder, registered, asked for factories and created through COM.
#include <IRiaaQuality.h>
#include <dshow.h>
#include <platform/CFilterData.h>
#include <platform/com.h>
#include <windows.h>
#include <winver.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef HRESULT(STDMETHODCALLTYPE* PFN_SERVER_CALL)();

// Also the exact text expected in InprocServer32, so the path the module registers must match this
// spelling.
const std::string MODULE_PATH = std::string(VANTOR_BINARY_DIR) + "/bin/QX_RIAA.ax";

// Gives each test the module's four COM entry points, fetched by name as COM itself would do it,
// with COM initialised on the thread. Tests that need the registry entries call registerServer
// themselves.
struct RiaaModule : ::testing::Test {
    void SetUp() override
    {
        // Success is enough here: S_FALSE, for a thread that has COM already, is accepted and
        // still needs the matching CoUninitialize.
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        module = LoadLibraryA(MODULE_PATH.c_str());
        ASSERT_TRUE(module) << MODULE_PATH;
        registerServer = Entry<PFN_SERVER_CALL>("DllRegisterServer");
        unregisterServer = Entry<PFN_SERVER_CALL>("DllUnregisterServer");
        canUnloadNow = Entry<PFN_SERVER_CALL>("DllCanUnloadNow");
        getClassObject = Entry<LPFNGETCLASSOBJECT>("DllGetClassObject");
        ASSERT_TRUE(registerServer && unregisterServer && canUnloadNow && getClassObject);
    }
    void TearDown() override { CoUninitialize(); }

    // Answers null for a name the module does not export; SetUp checks all four pointers at once.
    template <typename T>
    T Entry(const char* name)
    {
        return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }

    HMODULE module = nullptr;
    PFN_SERVER_CALL registerServer = nullptr;
    PFN_SERVER_CALL unregisterServer = nullptr;
    PFN_SERVER_CALL canUnloadNow = nullptr;
    LPFNGETCLASSOBJECT getClassObject = nullptr;
};

// A string value under HKEY_CLASSES_ROOT, or nothing when the key or value is absent.
bool ReadClassesString(const std::string& keyName, const char* valueName, std::string* value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char buffer[1024] = {};
    // One byte less than the buffer, which is zero-filled, so the text is terminated even if the
    // stored value has no terminator. A value longer than 1023 bytes makes the query fail and
    // counts as absent.
    DWORD size = sizeof buffer - 1, type = 0;
    const LONG status = RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    // A value of another type is treated like a missing one, and `value` is left as it was.
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return false;
    *value = buffer;
    return true;
}

// Reads the binary FilterData value and decodes it into `filter`. Answers false when the key or
// value is absent, the type is not binary, the data exceeds 4096 bytes or the parser refuses it.
bool ReadRegisteredFilter(const std::string& keyName, tagREGISTERED_FILTER* filter)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    std::vector<BYTE> data(4096);
    // Goes in as the capacity and comes back as the stored length, so the parser sees the real
    // bytes and not the zeros behind them.
    DWORD size = static_cast<DWORD>(data.size()), type = 0;
    const LONG status = RegQueryValueExA(key, "FilterData", nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_BINARY && CFilterData::Parse(data.data(), size, filter);
}

// Any failure to open the key counts as absent, not just a missing key.
bool KeyExists(const std::string& keyName)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The class IDs are spelled out as text, so the test pins the registry paths independently of the
// CLSID constants in the headers.
const std::string FILTER_KEY = "CLSID\\{42CB4C3A-1671-40C1-B550-9A2061C02C11}";
const std::string PAGE_KEY = "CLSID\\{9E94FD02-2866-435B-8B54-309FD662B93D}";
// The DirectShow filter category: the filter mapper lists the filters found under its Instance
// key, each under its own class ID.
const std::string MAPPER_KEY =
    "CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\{42CB4C3A-1671-40C1-B550-9A2061C02C11}";

TEST_F(RiaaModule, RegistrationWritesBothClassesAndTheFilterAndUnregistrationRemovesThem)
{
    ASSERT_EQ(registerServer(), S_OK);
    ASSERT_EQ(registerServer(), S_OK) << "registering again rewrites the same keys";
    // Both classes need the same three values: the display name as the key's default value, the
    // module path and the threading model.
    for (const auto& [key, name] : {std::pair{FILTER_KEY, "Korvane RIAA"}, std::pair{PAGE_KEY, "Korvane RIAA Property Page"}}) {
        std::string value;
        ASSERT_TRUE(ReadClassesString(key, nullptr, &value)) << key;
        EXPECT_EQ(value, name);
        ASSERT_TRUE(ReadClassesString(key + "\\InprocServer32", nullptr, &value));
        EXPECT_EQ(value, MODULE_PATH);
        ASSERT_TRUE(ReadClassesString(key + "\\InprocServer32", "ThreadingModel", &value));
        EXPECT_EQ(value, "Both");
    }
    std::string friendlyName;
    ASSERT_TRUE(ReadClassesString(MAPPER_KEY, "FriendlyName", &friendlyName));
    EXPECT_EQ(friendlyName, "Korvane RIAA");
    tagREGISTERED_FILTER registered;
    ASSERT_TRUE(ReadRegisteredFilter(MAPPER_KEY, &registered));
    // This merit keeps the filter out of automatic graph building; it is used when a program adds
    // it by name or class ID.
    EXPECT_EQ(registered.dwMerit, static_cast<DWORD>(MERIT_DO_NOT_USE));
    ASSERT_EQ(registered.pins.size(), 2u);
    EXPECT_EQ(registered.pins[0].name, u"Input");
    EXPECT_EQ(registered.pins[0].connectsToPin, u"Output");
    EXPECT_EQ(registered.pins[1].name, u"Output");
    EXPECT_TRUE(registered.pins[1].dwFlags & FILTER_PIN_OUTPUT);
    for (const tagREGISTERED_PIN& pin : registered.pins) {
        ASSERT_EQ(pin.types.size(), 1u);
        EXPECT_TRUE(IsEqualGUID(pin.types[0].first, MEDIATYPE_Audio));
        // A null subtype stands for any subtype. The registered types are thus broader than what
        // the filter accepts when a pin is really connected.
        EXPECT_TRUE(IsEqualGUID(pin.types[0].second, GUID_NULL));
    }

    IBaseFilter* filter = nullptr;
    // Shows that the entries are not just present but enough for COM to find and load the module.
    ASSERT_EQ(CoCreateInstance(CLSID_RiaaFilter, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&filter)),
              S_OK);
    filter->Release();

    ASSERT_EQ(unregisterServer(), S_OK);
    EXPECT_FALSE(KeyExists(FILTER_KEY));
    EXPECT_FALSE(KeyExists(PAGE_KEY));
    EXPECT_FALSE(KeyExists(MAPPER_KEY));
    // The module is still loaded at this point, so the refusal comes from the missing
    // registration.
    EXPECT_EQ(CoCreateInstance(CLSID_RiaaFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&filter)),
              REGDB_E_CLASSNOTREG);
}

TEST_F(RiaaModule, HandsOutFactoriesOnlyForItsClasses)
{
    struct Case {
        const CLSID* clsid;
        const IID* iid;
        HRESULT expected;
    };
    // An arbitrary ID that is neither of the module's two classes.
    const CLSID other = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    // Two kinds of refusal are kept apart: a known class asked for an interface its factory lacks
    // gives E_NOINTERFACE, an unknown class gives CLASS_E_CLASSNOTAVAILABLE.
    const Case cases[] = {
        {&CLSID_RiaaFilter, &IID_IClassFactory, S_OK},
        {&CLSID_RiaaPropertyPage, &IID_IUnknown, S_OK},
        {&CLSID_RiaaFilter, &IID_IBaseFilter, E_NOINTERFACE},
        {&other, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
    };
    for (const Case& c : cases) {
        void* factory = nullptr;
        EXPECT_EQ(getClassObject(*c.clsid, *c.iid, &factory), c.expected) << platform::com::FormatGuid(*c.clsid);
        // The pointer must agree with the result: set on success, null on every failure, so
        // callers can rely on either.
        EXPECT_EQ(factory != nullptr, c.expected == S_OK);
        if (factory)
            static_cast<IUnknown*>(factory)->Release();
    }
}

TEST_F(RiaaModule, CanUnloadOnlyWithNoObjectAliveAndNoLock)
{
    // The starting point must be clean: no object or lock may be left over from earlier use of the
    // module in this process.
    ASSERT_EQ(canUnloadNow(), S_OK);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(CLSID_RiaaFilter, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    IBaseFilter* filter = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter)), S_OK);
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    // Released early, so that the filter and the lock are what keeps the module in use from here
    // on.
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "a filter is alive and the server locked";
    filter->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "the server is still locked";
    // The lock belongs to the module, not to the factory that took it, so a second factory can
    // undo it.
    ASSERT_EQ(getClassObject(CLSID_RiaaFilter, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    factory->LockServer(FALSE);
    factory->Release();
    // The filter, both factories and the lock are gone, so the count is back where it began.
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(RiaaModule, CarriesItsVersionResource)
{
    DWORD handle = 0;
    // Zero would mean that the module has no version resource.
    const DWORD size = GetFileVersionInfoSizeA(MODULE_PATH.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(MODULE_PATH.c_str(), 0, size, block.data()));
    const std::pair<const char*, const char*> strings[] = {
        {"FileDescription", "RIAA Filter"}, {"InternalName", "QXRIAA.ax"}, {"OriginalFilename", "QX_RIAA.ax"},
        {"ProductName", "Vantor"},          {"ActiveMovie", "Filter dll"}, {"OLESelfRegister", "AM20"},
        {"FileVersion", "1.00"},            {"CompanyName", "-"},
    };
    for (const auto& [name, expected] : strings) {
        void* value = nullptr;
        UINT length = 0;
        // 0409 is US English and 04E4 is code page 1252, in hexadecimal; the strings are stored
        // under this one language block.
        const std::string path = std::string("\\StringFileInfo\\040904E4\\") + name;
        // The returned pointer leads into `block`, so the vector must outlive every use of the
        // value.
        ASSERT_TRUE(VerQueryValueA(block.data(), path.c_str(), &value, &length)) << name;
        EXPECT_STREQ(static_cast<const char*>(value), expected);
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root path gives the fixed, language-independent part of the resource.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // Each half packs two 16-bit numbers, the more significant one in the high word: 0x00010000
    // and 0x00000001 together read 1.0.0.1.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
}

} // namespace
