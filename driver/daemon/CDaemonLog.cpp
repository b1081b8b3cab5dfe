/*
 * Writes each event as one flushed, time-stamped line, to a file it owns or to standard error,
 * which it leaves open.
 */
#include "CDaemonLog.h"

#include <cstdarg>
#include <ctime>

namespace driver {

CDaemonLog::CDaemonLog(const std::string& path)
    : m_pFile(path.empty() ? stderr : std::fopen(path.c_str(), "a")), m_bOwned(!path.empty())
{
}

CDaemonLog::~CDaemonLog()
{
    if (m_bOwned && m_pFile)
        std::fclose(m_pFile);
}

void CDaemonLog::Write(const char* format, ...)
{
    if (!m_pFile)
        return;
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    // The lock spans stamp, text and newline, so lines from different connection threads cannot
    // mix.
    std::lock_guard lock(m_mutex);
    std::fprintf(m_pFile, "%s vantor-driverd: ", stamp);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(m_pFile, format, arguments);
    va_end(arguments);
    std::fputc('\n', m_pFile);
    // Flushing per line keeps it even if the process later dies abruptly.
    std::fflush(m_pFile);
}

} // namespace driver
