#pragma once

#include <filesystem>
#include <string>

namespace nimbra::utils {

// Paths are UTF-8 text everywhere in the conversion and become file-system paths only here.
class NimDirectory {
public:
    static std::filesystem::path u8str_to_path(const std::string& path);
};

}  // namespace nimbra::utils
