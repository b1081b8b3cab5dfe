// riaa-eq [--quality high|low] INPUT OUTPUT: RIAA playback equalisation of
// a turntable recording, offline, through the same filter the panel uses.
#include "CRiaaEqCommand.h"
#include "CRiaaEqGraph.h"

#include <objbase.h>

#include <cstdio>

int main(int argc, char** argv)
{
    CRiaaEqCommand command;
    std::string error;
    if (!command.Parse(argc, argv, &error)) {
        std::fprintf(stderr, "riaa-eq: %s\n%s", error.c_str(), CRiaaEqCommand::Usage());
        return 2;
    }
    if (command.m_bHelp) {
        std::fputs(CRiaaEqCommand::Usage(), stdout);
        return 0;
    }
    if (!CRiaaEqGraph::CheckInput(command.m_strInput, &error)) {
        std::fprintf(stderr, "riaa-eq: %s\n", error.c_str());
        return 1;
    }
    if (FAILED(CoInitialize(nullptr))) {
        std::fprintf(stderr, "riaa-eq: COM could not start\n");
        return 1;
    }
    const bool done = CRiaaEqGraph::Equalise(command.m_strInput, command.m_strOutput, command.m_bHighQuality, &error);
    CoUninitialize();
    if (!done) {
        std::fprintf(stderr, "riaa-eq: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
