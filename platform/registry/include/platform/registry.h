// The registry database behind the Reg* functions.
//
// One SQLite file per user holds every root key: the file named by
// VANTOR_REGISTRY, else $XDG_CONFIG_HOME/vantor/registry.db (XDG_CONFIG_HOME
// defaults to ~/.config). It is opened on the first registry call. A file
// that is damaged or cannot be read is reported once on standard error and
// left as it is; the calls then fail with ERROR_REGISTRY_CORRUPT or
// ERROR_REGISTRY_IO_FAILED.
#pragma once

#include <windef.h>

#include <functional>
#include <string>

namespace platform::registry {

// The database file the next registry call uses.
std::string DatabasePath();

// Closes the database and forgets every open key handle; the next registry
// call opens the file DatabasePath() names then (tests switch databases).
void CloseDatabase();

// Runs body with every registry call it makes on this thread in one
// transaction: all of it is committed when body returns ERROR_SUCCESS,
// none of it otherwise (body's result is returned). Registry calls of other
// threads wait meanwhile; other processes see the batch only when it ends.
LONG Transact(const std::function<LONG()>& body);

} // namespace platform::registry
