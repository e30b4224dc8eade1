// The tray icon, its notifications and the popup menu's two items that act
// on the engine directly: send away / call back, and END.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/mascot.h"
#include "ports/main_window.h"
#include "ports/shell_services.h"

namespace nuppel {

inline constexpr std::string_view tray_tip = "クリックするとメニューが出るよ!";

// The caption of mhide is the only record of whether the character is away.
inline constexpr std::string_view mhide_present = "ボッコのところに遊びにやる";
inline constexpr std::string_view mhide_away = "戻っておいで";

// menu1 as the main window makes it: never shown as a menu bar, only its
// items pop up, in this order, with these first captions.
inline constexpr std::string_view menu1_caption = "FILE";
struct menu_entry {
    menu_item item;
    std::string_view caption;
};
inline constexpr std::array<menu_entry, 4> menu1_items{{
    {menu_item::mhide, mhide_present},
    {menu_item::moption, "OPTION"},
    {menu_item::mabout, "ABOUT"},
    {menu_item::mend, "END"},
}};

class tray_menu {
public:
    tray_menu(mascot& engine, main_window& mainform, tray_icon& tray);

    void tuskicon1();
    void tuskicon2();

    // The tray callback: only a button release over the icon opens the menu.
    // One that arrives while a tick processes events waits for the tick.
    void on_notification(int x);
    // The tick is over: a notification that waited for it is posted again.
    void after_tick();

    void on_mhide();
    // repaint_all, tuskicon2, end at once: nothing is saved.
    void on_mend();

private:
    mascot& engine_;
    main_window& mainform_;
    tray_icon& tray_;
    std::optional<int> waiting_; // a notification that came in during a tick
};

} // namespace nuppel
