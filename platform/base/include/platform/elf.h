// Reading named sections of our own ELF binaries: version resources now,
// and module resources of the window system the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::elf {

enum class ElfReadStatus {
    Ok,
    FileNotFound, // no such file, or it cannot be opened
    NotElf,       // not a 64-bit little-endian ELF file, or its headers are damaged
    NoSection,    // a sound ELF file without the section
};

// Reads `length` bytes at `offset` into `out`; false when the source ends first.
using ElfByteSource = std::function<bool(uint64_t offset, size_t length, void* out)>;

// The contents of the section `name`. Every offset and size in the file is
// checked against the file before it is used; sections above 64 MiB are
// refused as damaged.
[[nodiscard]] ElfReadStatus ReadSection(const std::string& hostPath, std::string_view name,
                                        std::vector<uint8_t>& contents);
[[nodiscard]] ElfReadStatus ReadSectionFrom(const ElfByteSource& source, std::string_view name,
                                            std::vector<uint8_t>& contents);

} // namespace platform::elf
