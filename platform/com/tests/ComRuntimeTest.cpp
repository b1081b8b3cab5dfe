/*
 * Exercises the COM runtime through its public calls: identifier text, per-thread initialisation,
 * object creation and task memory. The activation test registers CTestObject through its creator
 * function and writes server paths to the registry for the classes that must fail to load. The
 * initialisation count belongs to the thread and outlives a test, so each test that calls
 * CoInitialize has to balance it with CoUninitialize. The creation counter g_created is shared
 * state as well, and the built-in class stays registered after its test.
 */
#include <platform/com.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Guid, FormatsAndParsesTheBracedForm)
{
    const GUID id = {0x42CB4C3A, 0x1671, 0x40C1, {0xB5, 0x50, 0x9A, 0x20, 0x61, 0xC0, 0x2C, 0x11}};
    EXPECT_EQ(platform::com::FormatGuid(id), "{42CB4C3A-1671-40C1-B550-9A2061C02C11}");
    GUID parsed{};
    // Lower-case input must give the same identifier as the upper-case form that FormatGuid
    // writes.
    ASSERT_TRUE(platform::com::ParseGuid("{42cb4c3a-1671-40c1-b550-9a2061c02c11}", &parsed));
    EXPECT_TRUE(IsEqualGUID(parsed, id));

    OLECHAR wide[39];
    ASSERT_EQ(StringFromGUID2(id, wide, 39), 39);
    EXPECT_EQ(StringFromGUID2(id, wide, 38), 0) << "no room for the terminator";
    CLSID fromWide{};
    ASSERT_EQ(CLSIDFromString(wide, &fromWide), S_OK);
    EXPECT_TRUE(IsEqualGUID(fromWide, id));

    // One fault per string: empty, no braces, a digit short, a digit long, a wrong separator, a
    // non-hex digit, and text after the closing brace.
    for (const char* bad : {"", "42CB4C3A-1671-40C1-B550-9A2061C02C11", "{42CB4C3A-1671-40C1-B550-9A2061C02C1}",
                            "{42CB4C3A-1671-40C1-B550-9A2061C02C111}", "{42CB4C3A+1671-40C1-B550-9A2061C02C11}",
                            "{42CB4C3G-1671-40C1-B550-9A2061C02C11}", "{42CB4C3A-1671-40C1-B550-9A2061C02C11}x"}) {
        EXPECT_FALSE(platform::com::ParseGuid(bad, &parsed)) << bad;
    }
    const OLECHAR notAscii[] = u"{42CB4C3A-1671-40C1-B550-9A2061C02C1\u00e9}";
    EXPECT_EQ(CLSIDFromString(notAscii, &fromWide), CO_E_CLASSSTRING);
}

TEST(Apartment, CountsInitialisationPerThread)
{
    EXPECT_FALSE(platform::com::IsInitializedOnThisThread());
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // S_FALSE still counts as a successful initialisation and needs its own CoUninitialize.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    // The refused mode change must not raise the count; otherwise the two CoUninitialize calls
    // below would not bring it back to zero.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    std::thread other([] { EXPECT_FALSE(platform::com::IsInitializedOnThisThread()); });
    other.join();
    CoUninitialize();
    EXPECT_TRUE(platform::com::IsInitializedOnThisThread());
    CoUninitialize();
    EXPECT_FALSE(platform::com::IsInitializedOnThisThread());
}

// A built-in class for the activation tests.
const CLSID CLSID_TestBuiltIn = {0x0A1B2C3D, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
// Counts calls to CreateTestObject, including those whose interface request then fails.
int g_created = 0;

struct CTestObject final : IUnknown {
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!IsEqualGUID(riid, IID_IUnknown)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG count = --m_cRef;
        if (count == 0)
            delete this;
        return count;
    }
    // Starts at zero, so whoever creates the object must take the first reference before anything
    // can release it.
    ULONG m_cRef = 0;
};

// Holds a temporary reference across the query. On success the count goes 1, 2, 1 and the caller
// owns the last one; on failure it goes 1, 0 and Release deletes the object.
HRESULT CreateTestObject(IUnknown*, REFIID riid, void** ppv)
{
    ++g_created;
    auto* object = new CTestObject;
    object->AddRef();
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
}

void WriteServerPath(const CLSID& clsid, const char* path)
{
    const std::string key = "CLSID\\" + platform::com::FormatGuid(clsid) + "\\InprocServer32";
    HKEY handle = nullptr;
    // ASSERT_EQ needs a function returning void, and a failure leaves this helper only, not the
    // calling test.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    // The null name selects the key's default value. The size includes the terminator, as REG_SZ
    // data should.
    RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path), static_cast<DWORD>(strlen(path) + 1));
    RegCloseKey(handle);
}

TEST(CoCreateInstance, FindsBuiltInClassesAndExplainsEveryFailure)
{
    IUnknown* object = nullptr;
    // Has to run before CoInitialize, and relies on earlier tests having left this thread
    // uninitialised.
    EXPECT_EQ(CoCreateInstance(CLSID_TestBuiltIn, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              CO_E_NOTINITIALIZED);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    platform::com::RegisterBuiltInClass(CLSID_TestBuiltIn, CreateTestObject);
    ASSERT_EQ(CoCreateInstance(CLSID_TestBuiltIn, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    object->Release();
    // Exactly one creation shows that the uninitialised attempt above never reached the creator.
    EXPECT_EQ(g_created, 1);
    EXPECT_EQ(CoCreateInstance(CLSID_TestBuiltIn, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory,
                               reinterpret_cast<void**>(&object)),
              E_NOINTERFACE);
    // The class is built in, yet asking only for a local server must not find it.
    EXPECT_EQ(CoCreateInstance(CLSID_TestBuiltIn, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);

    // Registry classes: unregistered, a server file that is not there, and
    // a library without the entry point.
    const CLSID unregistered = {0x0A1B2C3D, 0x0009, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(CoCreateInstance(unregistered, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    const CLSID missingFile = {0x0A1B2C3D, 0x000A, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
    WriteServerPath(missingFile, "/nonexistent/folder/server.ax");
    EXPECT_EQ(CoCreateInstance(missingFile, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              CO_E_DLLNOTFOUND);
    const CLSID noEntry = {0x0A1B2C3D, 0x000B, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
    WriteServerPath(noEntry, VANTOR_BINARY_DIR "/lib/libplatform_base.so");
    EXPECT_EQ(CoCreateInstance(noEntry, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
              CO_E_ERRORINDLL);
    // After the one success, object still held the released pointer. Null here shows that the
    // failing calls cleared it and left nothing behind.
    EXPECT_EQ(object, nullptr);
    CoUninitialize();
}

TEST(TaskMemory, AllocatesReallocatesAndFrees)
{
    auto* bytes = static_cast<char*>(CoTaskMemAlloc(4));
    ASSERT_TRUE(bytes);
    std::memcpy(bytes, "abc", 4);
    // Growing may move the block, so the old pointer is overwritten at once; the first four bytes
    // must survive the move.
    bytes = static_cast<char*>(CoTaskMemRealloc(bytes, 4096));
    ASSERT_TRUE(bytes);
    EXPECT_STREQ(bytes, "abc");
    CoTaskMemFree(bytes);
    CoTaskMemFree(nullptr);
    void* empty = CoTaskMemAlloc(0);
    EXPECT_TRUE(empty);
    CoTaskMemFree(empty);
}

} // namespace
