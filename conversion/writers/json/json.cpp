#include "conversion/writers/json/json.h"

namespace nimbra::conversion {

Json::Json(const std::string& input_path, const std::string& password, const std::string& output_path,
           const nimbra::base::ConvertOptions& options)
    : Converter(input_path, password, output_path, nimbra::base::kConvertJson, options), maker_(options)
{
    maker_.set_output_path(output_path_);
}

Json::~Json()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (valid_)
        write_output();
}

bool Json::write_output()
{
    for (const nimbra::base::Page& page : pages_)
        maker_.make_page(page);
    saved_ = maker_.save();
    return saved_;
}

}  // namespace nimbra::conversion
