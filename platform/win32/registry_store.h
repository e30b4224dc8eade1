// The settings store in the registry: HKEY_CURRENT_USER\Software\<app>\<section>,
// one REG_SZ value per key.
#pragma once

#include "ports/settings_store.h"

namespace nuppel::win32 {

class registry_store final : public settings_store {
public:
    std::string read(std::string_view app, std::string_view section, std::string_view key,
                     std::string_view default_text) override;
    void write(std::string_view app, std::string_view section, std::string_view key,
               std::string_view text) override;
};

} // namespace nuppel::win32
