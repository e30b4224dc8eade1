// The program: the engine and the shell's handlers behind the windows'
// events. The toolkit layer makes the windows, hands them in and routes each
// window's events here.
#pragma once

#include "engine/mascot.h"
#include "ports/dialogs.h"
#include "ports/main_window.h"
#include "ports/perch_window.h"
#include "ports/shell_services.h"
#include "shell/options_dialog.h"
#include "shell/perch_interaction.h"
#include "shell/profile_dialog.h"
#include "shell/tray_menu.h"

namespace nuppel {

struct program_services {
    mascot_services engine; // desk, gfx, perch, store, random, clk
    main_window& mainform;
    tray_icon& tray;
    shell_services& shell;
    options_view& options;
    profile_view& profile;
};

// The handlers of the main window, the perch window and both dialogs.
class program final : public main_window_events,
                      public perch_events,
                      public options_events,
                      public profile_events {
public:
    explicit program(const program_services& services);

    // The main window's load handler: seeds the generator, reads both
    // options, adds the tray icon, then loads the perch window hidden and
    // parks it (without it the program runs on, the tray working).
    void load();

    mascot& engine() { return engine_; }

    // mainform
    void on_tick() override;
    // The tick soon after a change that drew nothing places the sprite; it
    // asks for no further one.
    void on_follow_up() override;
    // The perch comes back over a window that came to the front at once,
    // and a moment later once more, as that window's program may stack it
    // only after it told of the activation.
    void on_foreground_changed() override;
    void on_perch_check() override;
    void on_tray_notification(int x) override;
    void on_menu(menu_item item) override;
    // save5setting, then, as END does, wipes the screen and removes the tray
    // icon so that neither a sprite nor a dead icon outlives the program.
    void on_close_request() override;
    // The shell restarted and forgot the tray icon: tuskicon1 adds it again.
    void on_taskbar_created() override;
    // The character is placed afresh on the next tick.
    void on_display_change() override;

    // nuppelform
    void on_perch_pressed(point at) override;
    void on_perch_mouse_move(int buttons) override;
    void on_perch_dragged() override;
    void on_perch_click() override;
    void on_perch_timer() override;
    void on_perch_moving(std::int32_t left, std::int32_t top) override;
    void on_perch_deferred() override;

    // optionform
    void on_confirm() override;

    // aboutform
    void on_profile_background_mouse_move() override;
    void on_profile_timer() override;

private:
    void tick(bool may_follow_up);

    main_window& mainform_;
    mascot engine_;
    tray_menu tray_;
    perch_interaction perch_;
    options_dialog options_;
    profile_dialog profile_;
};

} // namespace nuppel
