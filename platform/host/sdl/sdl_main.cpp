// The desktop program: the dialog on the SDL2 host. It takes no arguments.
#include "host/sdl/sdl_host.h"
#include "win16.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int, char**) {
    std::string sError;
    if (!sdl_host::OpenDisplay(sError)) {
        std::fprintf(stderr,
                     "tobaxil: %s.\n"
                     "The dialog needs a desktop (X11 or Wayland). Without one, use the batch\n"
                     "front end, which runs the same conversion: tobaxil-batch --help\n",
                     sError.c_str());
        return 2;
    }
    host::SetDriver(sdl_host::Driver());
    char szCmdLine[] = "";
    // The one module: KERNEL answers GetModuleFileName with the executable
    // for any instance handle, and resources are the program's own.
    HINSTANCE hInst = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(1));
    int nResult = WinMain(hInst, nullptr, szCmdLine, SW_SHOWNORMAL);
    sdl_host::Driver()->Quit();
    // Nothing else is released at the end, as in the program it stands for:
    // the platform's tables are left to the process's end instead of to
    // static destructors of unspecified order.
    std::fflush(nullptr);
    std::_Exit(nResult);
}
