// vantor-driverd: runs the simulated card as a daemon that processes reach
// through CreateFileA("\\.\VantorMixer0") instead of an embedded card.
//
//   vantor-driverd [--log=FILE] [--no-persist] [--OPTION=VALUE ...]
//
// OPTION is any driver setting (Cards, Extension, ExternalRate, DeviceName,
// DigitalSourceLine, WaveDriversHeld, Signal, Fault); the settings start
// from those in the registry's machine part.
#include "CDaemonLog.h"
#include "CDriverDaemon.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    std::string logPath;
    bool persist = true;
    std::string error;
    auto config = driver::CDriverConfig::LoadFromRegistry(&error);
    if (!config) {
        std::fprintf(stderr, "vantor-driverd: %s\n", error.c_str());
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--no-persist") {
            persist = false;
            continue;
        }
        const size_t equals = argument.find('=');
        if (argument.substr(0, 2) != "--" || equals == std::string_view::npos) {
            std::fprintf(stderr, "usage: vantor-driverd [--log=FILE] [--no-persist] [--OPTION=VALUE ...]\n");
            return 2;
        }
        const std::string_view name = argument.substr(2, equals - 2);
        const std::string_view value = argument.substr(equals + 1);
        if (name == "log") {
            logPath = std::string(value);
            continue;
        }
        if (!config->ApplyOption(name, value, &error)) {
            std::fprintf(stderr, "vantor-driverd: %s\n", error.c_str());
            return 2;
        }
    }
    if (!driver::CSimulatedDriver::CheckSignals(*config, &error)) {
        std::fprintf(stderr, "vantor-driverd: %s\n", error.c_str());
        return 2;
    }
    driver::CDaemonLog log(logPath);
    if (!log.IsOpen()) {
        std::fprintf(stderr, "vantor-driverd: cannot open log %s\n", logPath.c_str());
        return 2;
    }
    driver::CDriverDaemon daemon(std::make_unique<driver::CSimulatedDriver>(std::move(*config), persist), log);
    if (!daemon.Listen())
        return 1;
    const int code = daemon.Run();
    std::fflush(nullptr);
    _exit(code); // connection threads may still be running
}
