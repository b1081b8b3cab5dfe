// Hostile bytes as a profile file: parse, look up, enumerate, rewrite, and
// check that a rewrite reads back what was written.
#include "ProfileFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::CProfileFile file = platform::CProfileFile::Parse(text);
    if (file.Serialize() != text)
        abort(); // parsing must keep every byte
    for (const std::string& section : file.SectionNames()) {
        for (const std::string& key : file.KeyNames(section))
            (void)file.Value(section, key);
    }
    file.SetValue("Strings", "240", "value");
    const auto readBack = platform::CProfileFile::Parse(file.Serialize()).Value("strings", "240");
    if (!readBack || *readBack != "value")
        abort();
    file.DeleteKey("Strings", "240");
    file.DeleteSection("Other");
    return 0;
}
