// The per-user settings store: text values under application, section, key.
#pragma once

#include <string>
#include <string_view>

namespace nuppel {

class settings_store {
public:
    virtual ~settings_store() = default;
    // The stored text unchanged, or `default_text` when the key is missing.
    virtual std::string read(std::string_view app, std::string_view section, std::string_view key,
                             std::string_view default_text) = 0;
    // Creates what is missing and replaces an earlier value; lasting on return.
    virtual void write(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view text) = 0;
};

} // namespace nuppel
