// The platform clock: one time base for timers, hover and double-click
// times, the card's audio engine and media streaming.
//
// It runs on the real monotonic clock, or on a virtual clock that tests
// advance by hand, so that an 80 ms tick is exact and instant. Threads that
// wait on the clock (WaitUntil) wake when the virtual clock passes their
// deadline.
#pragma once

#include <cstdint>

namespace platform::clock {

// Microseconds since the clock started (real: since the process started).
uint64_t NowMicroseconds();

// Switch this process to a virtual clock that starts at the given time and
// moves only through Advance (and Sleep). Switching back restores real time.
void UseVirtual(uint64_t startMicroseconds = 0);
void UseReal();
bool IsVirtual();

// Moves the virtual clock forward and wakes every waiter whose deadline has
// passed. Does nothing on the real clock.
void Advance(uint64_t microseconds);

// Blocks until the clock reaches the deadline. On the virtual clock this
// waits for another thread to advance it; `timeoutRealMicroseconds` bounds
// that wait in real time so a forgotten Advance cannot hang a test.
// Returns true when the deadline was reached.
bool WaitUntil(uint64_t deadlineMicroseconds, uint64_t timeoutRealMicroseconds = UINT64_MAX);

// A counter that changes whenever the virtual clock moves; loops that poll
// the clock use it to sleep until something happens.
uint64_t Generation();

// Calls `listener` after every change of the clock (a virtual advance, a
// switch of mode), outside the clock's lock, so that a thread sleeping on
// a condition of its own with a deadline on this clock can be woken. For
// the process's lifetime; a listener is added once.
void AddChangeListener(void (*listener)());

} // namespace platform::clock
