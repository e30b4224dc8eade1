// The Windows program: the windows and services in the order the program
// expects them, the program, its load handler, then the message loop.
#include <windows.h>

#include "engine/random.h"
#include "platform/win32/main_form.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/options_form.h"
#include "platform/win32/perch_form.h"
#include "platform/win32/profile_form.h"
#include "platform/win32/registry_store.h"
#include "platform/win32/resources.h"
#include "platform/win32/tray.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_graphics.h"
#include "platform/win32/win32_shell.h"
#include "shell/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using namespace nuppel;
    using namespace nuppel::win32;

    // One icon at the two sizes the system draws: captions and taskbar
    // buttons, the notification area.
    const unique_destroy_icon big_icon = win32_handles::load_icon_image(
        instance, idi_nuppel, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    const unique_destroy_icon small_icon = win32_handles::load_icon_image(
        instance, idi_nuppel, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));

    message_pump pump;
    win32_desktop desk(pump);
    win32_graphics gfx;
    registry_store store;
    win32_clock clk;
    clock_seeded_random random;

    // mainform first, hidden, its timer running. The perch window is made by
    // the load handler, after the tray icon; the dialogs make their windows
    // when they are first opened.
    main_form mainform(desk, big_icon.get(), small_icon.get());
    if (!mainform.create())
        return 1;
    perch_form perch(mainform.hwnd());
    tray tray_icon(mainform.hwnd(), small_icon.get());
    win32_shell shell(mainform);
    options_form options(pump, big_icon.get(), small_icon.get());
    profile_form profile(pump, gfx, big_icon.get(), small_icon.get());

    program p(program_services{
        .engine = mascot_services{desk, gfx, perch, store, random, clk},
        .mainform = mainform,
        .tray = tray_icon,
        .shell = shell,
        .options = options,
        .profile = profile,
    });
    mainform.set_events(&p);
    perch.set_events(&p);
    options.set_events(&p);
    profile.set_events(&p);

    p.load();
    return pump.run();
}
