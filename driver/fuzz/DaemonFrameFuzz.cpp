// Hostile bytes on a daemon connection: the frame reader and the session
// must answer or close, never read out of bounds, and every reply they
// produce must be a whole reply frame.
#include "CDaemonSession.h"

#include <driver/CSimulatedDriver.h>

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static driver::CSimulatedDriver s_driver(driver::CDriverConfig::Default(), false);
    static driver::CDaemonLog s_log("/dev/null");
    driver::CDaemonSession session(s_driver, s_log, 1);
    std::vector<BYTE> out;
    // The first byte chooses how the stream is cut, as recv() would cut it.
    const size_t chunk = size > 0 ? (data[0] % 64) + 1 : 1;
    bool open = true;
    for (size_t offset = 0; open && offset < size; offset += chunk)
        open = session.Receive(data + offset, std::min(chunk, size - offset), out);
    if (open)
        session.EndOfStream();
    size_t at = 0;
    while (at < out.size()) {
        platform::device::tagDEVICE_REPLY_HEADER reply;
        if (out.size() - at < sizeof reply)
            std::abort();
        std::memcpy(&reply, out.data() + at, sizeof reply);
        if (reply.dwMagic != platform::device::REPLY_MAGIC || reply.cbReturned > out.size() - at - sizeof reply)
            std::abort();
        at += sizeof reply + reply.cbReturned;
    }
    return 0;
}
