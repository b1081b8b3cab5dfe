// Restart and shutdown requests (ExitWindowsEx). They never reach the
// host: the request is recorded, the handlers run (the simulated card's
// driver restarts its cards on a reboot, taking over the settings that wait
// for one), and then the requesting program ends, as it would when the
// system went down.
#pragma once

#include <windef.h>

#include <functional>
#include <vector>

namespace platform::shutdown {

struct tagSHUTDOWN_REQUEST {
    UINT uFlags;     // EWX_*
    DWORD dwReason;
};

using Handler = std::function<void(UINT uFlags)>;

// Handlers run in the order they were added; the id removes one again.
int AddHandler(Handler handler);
void RemoveHandler(int id);

// Every request this process made, in order.
std::vector<tagSHUTDOWN_REQUEST> Requests();

// What ends the program after the handlers ran: by default the process
// exits with status 0. Tests put something harmless in its place; an empty
// function restores the default.
void SetEndProgram(std::function<void()> endProgram);

} // namespace platform::shutdown

namespace platform {

// Whether this process has enabled the named privilege in its token.
bool IsPrivilegeEnabled(const char* name);

} // namespace platform
