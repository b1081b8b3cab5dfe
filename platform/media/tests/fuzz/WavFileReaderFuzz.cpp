// Hostile WAVE headers: the layout parser must refuse or accept without
// reading outside the bytes it was given.
#include <platform/CWavFileReader.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CWavFileReader::ReadAt readAt = [data, size](uint64_t offset, void* buffer, size_t count) {
        if (offset > size || count > size - offset)
            return false;
        std::memcpy(buffer, data + offset, count);
        return true;
    };
    tagWAV_LAYOUT layout;
    std::string error;
    if (CWavFileReader::ParseLayout(readAt, size, &layout, &error)) {
        if (layout.dataOffset + layout.dataBytes > size || layout.format.nBlockAlign == 0 ||
            layout.dataBytes % layout.format.nBlockAlign != 0)
            __builtin_trap();
    }
    return 0;
}
