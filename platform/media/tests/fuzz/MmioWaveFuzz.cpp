// Hostile WAVE files through mmio as a program reads them: whatever the
// chunk sizes claim, no read returns more than was asked or than the data
// chunk had left, and reading to the end stops.
#include "../MmioWaveReader.h"

#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = media_test::WriteFuzzFile("mmio-wave-fuzz", data, size);
    if (path.empty())
        return 0;
    media_test::CMmioWaveReader reader;
    if (reader.Open(path.c_str())) {
        if (!reader.Format() || reader.FormatSize() < sizeof(WAVEFORMATEX))
            __builtin_trap();
        std::vector<BYTE> buffer(4099);
        for (int i = 0; i < 64 && reader.DataLeft() > 0; ++i) {
            const DWORD before = reader.DataLeft();
            UINT read = 0;
            const bool ok = reader.Read(static_cast<UINT>(buffer.size()), buffer.data(), &read);
            if (read > buffer.size() || read > before || read > size)
                __builtin_trap();
            if (!ok)
                break;
        }
        reader.Reset();
    }
    return 0;
}
