/*
 * Registers an object, closes its handle and checks that the object dies then and the handle is
 * refused afterwards.
 */
#include <platform/kernel_object.h>
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Reports its lifetime through the caller's flag, which must outlive it.
struct Probe : platform::KernelObject {
    explicit Probe(bool& alive) : alive(alive) { alive = true; }
    ~Probe() override { alive = false; }
    bool& alive;
};

TEST(KernelObject, CloseHandleReleasesOnceAndRefusesStaleHandles)
{
    bool alive = false;
    // The test keeps no reference, so closing the handle must destroy the object.
    HANDLE h = platform::RegisterHandle(std::make_shared<Probe>(alive));
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_NE(platform::LookupHandleAs<Probe>(h), nullptr);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(alive);
    EXPECT_EQ(platform::LookupHandle(h), nullptr);
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

} // namespace
