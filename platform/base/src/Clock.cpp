// Real and virtual time behind GetTickCount, Sleep, timers and the card.
#include <platform/clock.h>
#include <winbase.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The first mutex guards the mode, the virtual time and the generation; the second guards only the
// listener list. The code here never holds both at once.
struct ClockState {
    std::mutex mutex;
    std::condition_variable changed;
    bool isVirtual = false;
    uint64_t virtualNow = 0;
    uint64_t generation = 0;
    // Zero point of real time, set when the state is first used and never moved, which lets
    // RealNow read it without the lock.
    SteadyClock::time_point realStart = SteadyClock::now();
    std::mutex listenerMutex;
    std::vector<void (*)()> listeners;
};

ClockState& State()
{
    static ClockState state;
    return state;
}

uint64_t RealNow(const ClockState& state)
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - state.realStart).count());
}

} // namespace

namespace platform::clock {

uint64_t NowMicroseconds()
{
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return state.isVirtual ? state.virtualNow : RealNow(state);
}

// Every change of the clock bumps the generation and wakes the waiters.
template <typename Change>
void ChangeClock(Change change)
{
    ClockState& state = State();
    {
        std::lock_guard lock(state.mutex);
        // The change runs under the lock and returns false when it did nothing; then nobody is
        // woken and no listener runs.
        if (!change(state))
            return;
        ++state.generation;
    }
    state.changed.notify_all();
    std::vector<void (*)()> listeners;
    {
        std::lock_guard lock(state.listenerMutex);
        // Listeners are called from a copy with no lock held, so they may read the clock or add a
        // listener without deadlock. One added meanwhile is first called at the next change.
        listeners = state.listeners;
    }
    for (void (*listener)() : listeners)
        listener();
}

void AddChangeListener(void (*listener)())
{
    ClockState& state = State();
    std::lock_guard lock(state.listenerMutex);
    // Adding the same function twice has no effect, so it runs once per change.
    if (std::find(state.listeners.begin(), state.listeners.end(), listener) == state.listeners.end())
        state.listeners.push_back(listener);
}

// Can also restart a clock that is already virtual, and time may then jump backwards.
void UseVirtual(uint64_t startMicroseconds)
{
    ChangeClock([&](ClockState& state) {
        state.isVirtual = true;
        state.virtualNow = startMicroseconds;
        return true;
    });
}

void UseReal()
{
    ChangeClock([](ClockState& state) {
        // Real time continues from realStart as if virtual mode had never been on; the virtual
        // time reached is not carried over.
        state.isVirtual = false;
        return true;
    });
}

bool IsVirtual()
{
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return state.isVirtual;
}

void Advance(uint64_t microseconds)
{
    ChangeClock([&](ClockState& state) {
        // Real time cannot be pushed forward, so the call is ignored in that mode.
        if (!state.isVirtual)
            return false;
        state.virtualNow += microseconds;
        return true;
    });
}

// Two equal readings mean that no mode switch or advance took effect in between. The mere passing
// of real time does not count.
uint64_t Generation()
{
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return state.generation;
}

// The deadline is on the platform clock, the timeout always in real time, so a wait on a virtual
// clock that nobody advances can still end. UINT64_MAX waits without limit.
bool WaitUntil(uint64_t deadline, uint64_t timeoutRealMicroseconds)
{
    ClockState& state = State();
    const auto giveUp = timeoutRealMicroseconds == UINT64_MAX
                            ? SteadyClock::time_point::max()
                            : SteadyClock::now() + std::chrono::microseconds(timeoutRealMicroseconds);
    std::unique_lock lock(state.mutex);
    for (;;) {
        // Read afresh on each turn, since a wake-up may be spurious or follow a switch of mode.
        const uint64_t now = state.isVirtual ? state.virtualNow : RealNow(state);
        // Tested before the timeout, so a timeout of 0 works as a poll and a deadline already
        // reached still returns true.
        if (now >= deadline)
            return true;
        if (SteadyClock::now() >= giveUp)
            return false;
        if (state.isVirtual) {
            // Virtual time moves only through ChangeClock, which signals this condition, so there
            // is no wake-up time to work out.
            state.changed.wait_until(lock, giveUp);
        } else {
            // Wake at the deadline, or earlier when the clock switches mode.
            auto wake = state.realStart + std::chrono::microseconds(deadline);
            state.changed.wait_until(lock, wake < giveUp ? wake : giveUp);
        }
    }
}

} // namespace platform::clock

extern "C" ULONGLONG WINAPI GetTickCount64() { return platform::clock::NowMicroseconds() / 1000; }

// Keeps the low 32 bits and so wraps to 0 after about 49.7 days; unsigned subtraction of two
// readings stays right across one wrap.
extern "C" DWORD WINAPI GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

extern "C" void WINAPI Sleep(DWORD milliseconds)
{
    // A virtual sleep moves the clock itself and returns without waiting, after waking waiters and
    // running listeners. The product is taken in 64 bits because long sleeps in microseconds
    // exceed 32.
    if (platform::clock::IsVirtual()) {
        platform::clock::Advance(static_cast<uint64_t>(milliseconds) * 1000);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
