// Every test program runs in a scratch world of its own: a fresh folder that
// holds its registry database, its system root and its runtime folder, so
// tests never touch the user's settings and can run in parallel.
#pragma once

#include <string>

namespace vantor_test {

// The scratch folder of this test program (created before main's tests run).
const std::string& ScratchFolder();

// A new empty folder inside the scratch folder, unique per call.
std::string MakeScratchSubfolder(const std::string& stem);

} // namespace vantor_test
