// Debug trace hook: one channel per deliverable (and one for the platform).
//
// Silent unless VANTOR_TRACE names the channel ("api,riaa", or "all"); then
// each call writes one line "[channel] text" to standard error. The variable
// is read once, on the first trace call.
#pragma once

namespace platform {

enum class TraceChannel { Panel, Api, Sheenkit, Riaa, Driver };

// printf-style; a trailing line feed is added when the text has none.
void Trace(TraceChannel channel, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Whether a channel is switched on (to skip building costly trace texts).
bool IsTraceEnabled(TraceChannel channel);

// Reads VANTOR_TRACE again (tests that change it while running).
void ReloadTraceSettings();

} // namespace platform

using platform::Trace;
using platform::TraceChannel;
