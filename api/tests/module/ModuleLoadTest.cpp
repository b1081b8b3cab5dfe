// The flat functions as a program finds them at run time: plain C names in a
// library it loads itself. Unloading the library with the hardware still
// open must delete the manager (the sanitizer build reports it otherwise).
#include <driver/EmbeddedDriver.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using PFN_NO_ARGS = int (*)();
using PFN_INT_ARG = int (*)(int);

TEST(ModuleLoadTest, FlatStateLivesAndDiesWithTheLibrary)
{
    driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), false);
    for (int nRound = 0; nRound < 2; ++nRound) {
        void* pModule = dlopen(VANTOR_API_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(pModule, nullptr) << dlerror();
        for (const char* pszName :
             {"Corvex_InitializeHardware", "Corvex_ExitHardware", "Corvex_GetNoOfCards", "Corvex_SelectHardware",
              "Corvex_ResetIoBoard", "Corvex_ResetCodec", "Corvex_SetOutputLevel", "Corvex_SetRateLocked",
              "Corvex_SetAudioMode", "Corvex_SelectSrcForDest", "Corvex_GetSubsystemID", "Corvex_SetSubsystemID",
              "Corvex_BurnEeprom", "Corvex_GetErrorMessage"}) {
            EXPECT_NE(dlsym(pModule, pszName), nullptr) << pszName;
        }
        auto pfnInitialize = reinterpret_cast<PFN_NO_ARGS>(dlsym(pModule, "Corvex_InitializeHardware"));
        auto pfnCards = reinterpret_cast<PFN_NO_ARGS>(dlsym(pModule, "Corvex_GetNoOfCards"));
        auto pfnSelect = reinterpret_cast<PFN_INT_ARG>(dlsym(pModule, "Corvex_SelectHardware"));
        auto pfnSubsystem = reinterpret_cast<PFN_NO_ARGS>(dlsym(pModule, "Corvex_GetSubsystemID"));
        ASSERT_TRUE(pfnInitialize && pfnCards && pfnSelect && pfnSubsystem);

        // Each load starts closed with nothing selected.
        EXPECT_EQ(pfnCards(), -1);
        EXPECT_EQ(pfnInitialize(), 0);
        EXPECT_EQ(pfnSubsystem(), -1);
        EXPECT_EQ(pfnSelect(0), 0);
        EXPECT_EQ(pfnSubsystem(), 0x5A10);
        EXPECT_EQ(dlclose(pModule), 0);   // still open: the unload closes it
    }
    driver::ResetEmbeddedDriver();
}

} // namespace
