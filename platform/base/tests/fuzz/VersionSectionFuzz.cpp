// Hostile bytes as an ELF file: find the version section, parse it, build
// the block and run every kind of lookup on it.
#include "VersionResource.h"

#include <platform/elf.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const platform::elf::ElfByteSource source = [data, size](uint64_t offset, size_t length, void* out) {
        if (offset > size || size - offset < length)
            return false;
        if (length)
            memcpy(out, data + offset, length);
        return true;
    };
    std::vector<uint8_t> section;
    if (platform::elf::ReadSectionFrom(source, platform::VERSION_SECTION_NAME, section) !=
        platform::elf::ElfReadStatus::Ok)
        return 0;
    const auto resource = platform::CVersionResource::FromSection(section);
    if (!resource)
        return 0;
    const std::vector<uint8_t> block = resource->ToBlock();
    for (const char* query : {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040904b0\\FileDescription"}) {
        void* value = nullptr;
        UINT length = 0;
        if (platform::CVersionResource::Query(block.data(), query, &value, &length) && length)
            (void)static_cast<volatile const uint8_t*>(value)[length - 1];
    }
    return 0;
}
