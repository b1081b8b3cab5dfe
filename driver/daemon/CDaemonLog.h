// The daemon's log: one line per event (start, stop, refused connections,
// malformed frames), with the wall-clock time, safe from every thread.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace driver {

class CDaemonLog {
public:
    // Appends to `path`, or writes to standard error when it is empty.
    explicit CDaemonLog(const std::string& path);
    CDaemonLog(const CDaemonLog&) = delete;
    CDaemonLog& operator=(const CDaemonLog&) = delete;
    ~CDaemonLog();

    bool IsOpen() const { return m_pFile != nullptr; }
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::mutex m_mutex;
    FILE* m_pFile;
    bool m_bOwned;
};

} // namespace driver
