#include "conversion/utils/nim_directory.h"

namespace nimbra::utils {

std::filesystem::path NimDirectory::u8str_to_path(const std::string& path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

}  // namespace nimbra::utils
