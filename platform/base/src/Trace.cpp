/*
 * Writes trace lines to standard error for the channels named in VANTOR_TRACE. The first query
 * parses the variable into a bit mask and caches it for all threads; ReloadTraceSettings discards
 * it so that the next query reads the variable again. Trace checks the mask before it formats
 * anything.
 */
#include <platform/trace.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>
#include <unistd.h>

namespace {

// Indexed by the numeric value of TraceChannel, which also picks the mask bit, so the order here
// must follow that enum.
constexpr const char* CHANNEL_NAMES[] = {"panel", "api", "sheenkit", "riaa", "driver"};
// Bit 31 lies far above the channel bits 0 to 4, so a parsed mask cannot look unread.
constexpr unsigned TRACE_UNREAD = 1u << 31;

std::atomic<unsigned> g_enabledMask{TRACE_UNREAD};

unsigned ParseChannels(const char* spec)
{
    unsigned mask = 0;
    std::string_view rest = spec ? spec : "";
    while (!rest.empty()) {
        // "api, riaa" splits into "api", an empty word and "riaa"; the empty one matches nothing,
        // and the mask is 2 | 8 = 10.
        const size_t comma = rest.find_first_of(", ");
        const std::string word(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        if (strcasecmp(word.c_str(), "all") == 0)
            mask |= (1u << std::size(CHANNEL_NAMES)) - 1;
        for (size_t i = 0; i < std::size(CHANNEL_NAMES); ++i) {
            if (strcasecmp(word.c_str(), CHANNEL_NAMES[i]) == 0)
                mask |= 1u << i;
        }
    }
    return mask;
}

unsigned EnabledMask()
{
    unsigned mask = g_enabledMask.load(std::memory_order_relaxed);
    if (mask & TRACE_UNREAD) {
        mask = ParseChannels(std::getenv("VANTOR_TRACE"));
        g_enabledMask.store(mask, std::memory_order_relaxed);
    }
    return mask;
}

} // namespace

namespace platform {

bool IsTraceEnabled(TraceChannel channel)
{
    return (EnabledMask() >> static_cast<unsigned>(channel)) & 1u;
}

void ReloadTraceSettings() { g_enabledMask.store(TRACE_UNREAD, std::memory_order_relaxed); }

void Trace(TraceChannel channel, const char* format, ...)
{
    if (!IsTraceEnabled(channel) || !format)
        return;
    // Longer messages are cut to 1023 characters.
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);

    // One write per line, so lines of different threads never interleave.
    std::string line = "[";
    line += CHANNEL_NAMES[static_cast<unsigned>(channel)];
    line += "] ";
    line += text;
    if (line.back() != '\n')
        line += '\n';
    const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
}

} // namespace platform
