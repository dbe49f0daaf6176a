#pragma once
// Prior-authorization and appeal letters, written section by section from the request.
#include <nlohmann/json.hpp>

#include "error.h"
#include "translation.h"

namespace lgv::service {

// Chinese in the free texts (tongue and pulse findings, complaint, summary) is put into English,
// since the letters go to insurers and their PDFs carry Latin text only.
Result<nlohmann::json> generate_letter(const nlohmann::json& body, const Translator& translator);

}  // namespace lgv::service
