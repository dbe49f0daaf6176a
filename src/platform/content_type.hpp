#pragma once
#include <string_view>

namespace lgv {

// The content type of an embedded file: by extension for the text formats the page is made of,
// by the leading bytes for pictures and fonts, else "application/octet-stream".
std::string_view content_type_for(std::string_view path, std::string_view bytes);

}  // namespace lgv
