// The main window and the perch window both report on_mouse_move(int), and
// the perch window and the profile dialog both report on_timer(). A class
// that handles all of them would get one function for each pair, so these
// bases hand every such event on under a name of its own window.
#pragma once

#include "platform/dialogs.h"
#include "platform/main_window.h"
#include "platform/perch_window.h"

namespace nuppel {

class mainform_handlers : public main_window_events {
public:
    void on_mouse_move(int x) final { on_tray_notification(x); }

protected:
    // The tray icon's callback: x is the mouse message over the icon.
    virtual void on_tray_notification(int x) = 0;
};

class nuppelform_handlers : public perch_events {
public:
    void on_mouse_move(int buttons) final { on_perch_mouse_move(buttons); }
    void on_dragged() final { on_perch_dragged(); }
    void on_click() final { on_perch_click(); }
    void on_timer() final { on_perch_timer(); }

protected:
    virtual void on_perch_mouse_move(int buttons) = 0;
    virtual void on_perch_dragged() = 0;
    virtual void on_perch_click() = 0;
    virtual void on_perch_timer() = 0;
};

class aboutform_handlers : public profile_events {
public:
    void on_background_mouse_move() final { on_profile_background_mouse_move(); }
    void on_timer() final { on_profile_timer(); }

protected:
    virtual void on_profile_background_mouse_move() = 0;
    virtual void on_profile_timer() = 0;
};

} // namespace nuppel
