// Telling how a name is encoded.
#pragma once

#include <string_view>

namespace vorlix {

bool is_ascii(std::string_view text);

// Well-formed: no overlong form, no surrogate, and nothing above U+10FFFF.
bool is_utf8(std::string_view text);

}  // namespace vorlix
