// Choosing and starting a presenter.
#include "CX11Presenter.h"

#include <cstdlib>
#include <cstring>

namespace platform::display {

namespace {

// Nothing to show on: the desktop lives in its frame buffer, and
// screenshots are taken from there.
class CHeadlessPresenter : public CPresenter {
public:
    const char* Kind() const override { return "headless"; }
};

} // namespace

std::unique_ptr<CPresenter> StartHeadlessPresenter()
{
    return std::make_unique<CHeadlessPresenter>();
}

std::unique_ptr<CPresenter> StartX11Presenter(const std::string& displayName, std::string* error)
{
    return CX11Presenter::Open(displayName, error);
}

std::unique_ptr<CPresenter> StartPresenter(std::string* error)
{
    const char* chosen = std::getenv("VANTOR_PRESENTER");
    const char* display = std::getenv("DISPLAY");
    const bool wantsX11 = chosen ? std::strcmp(chosen, "x11") == 0 : (display && *display);
    if (!wantsX11)
        return StartHeadlessPresenter();
    if (std::unique_ptr<CPresenter> x11 = StartX11Presenter(display ? display : "", error))
        return x11;
    return StartHeadlessPresenter();
}

} // namespace platform::display
