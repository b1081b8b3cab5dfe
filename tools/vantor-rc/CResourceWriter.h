// Writes compiled resources as a C++ source whose one array lands in the
// module's resource section.
#pragma once

#include "CResourceScript.h"

#include <string>
#include <vector>

namespace vantor_rc {

// The section's bytes: one record per resource.
std::vector<uint8_t> EncodeRecords(const std::vector<CResource>& resources);
// The C++ source holding those bytes.
std::string SourceFor(const std::vector<uint8_t>& section, const std::string& symbol);

} // namespace vantor_rc
