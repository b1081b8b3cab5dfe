// The framework's main: the desktop's presenter for this process (X11 when
// DISPLAY is set, else headless), then the application object's entry.
#include <afxwin.h>
#include <mfc/AfxEntry.h>
#include <platform/presenter.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string strError;
    auto presenter = platform::display::StartPresenter(&strError);
    if (!strError.empty())
        std::fprintf(stderr, "%s\n", strError.c_str());
    std::string strCmdLine = AfxJoinArguments(argc, argv);
    return AfxWinMain(GetModuleHandleA(NULL), NULL, strCmdLine.data(), SW_SHOWNORMAL);
}
