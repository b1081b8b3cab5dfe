// The registry database behind the Reg* functions.
//
// One SQLite file per user holds every root key: the file named by
// VANTOR_REGISTRY, else $XDG_CONFIG_HOME/vantor/registry.db (XDG_CONFIG_HOME
// defaults to ~/.config). It is opened on the first registry call. A file
// that is damaged or cannot be read is reported once on standard error and
// left as it is; the calls then fail with ERROR_REGISTRY_CORRUPT or
// ERROR_REGISTRY_IO_FAILED.
#pragma once

#include <string>

namespace platform::registry {

// The database file the next registry call uses.
std::string DatabasePath();

// Closes the database and forgets every open key handle; the next registry
// call opens the file DatabasePath() names then (tests switch databases).
void CloseDatabase();

} // namespace platform::registry
