#include "shell/dialog_layout.h"

#include <cstdint>

#include "engine/arithmetic.h"

namespace nuppel {

int twips_to_pixels(int twips, int dpi) { return clamp_to_int32(std::int64_t{twips} * dpi / 1440); }

} // namespace nuppel
