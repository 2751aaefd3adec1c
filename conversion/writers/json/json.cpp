/*
 * Replays the collected pages through the JSON maker and saves the result, all at the end of the
 * conversion.
 */
#include "conversion/writers/json/json.h"

namespace nimbra::conversion {

Json::Json(const std::string& input_path, const std::string& password, const std::string& output_path,
           const nimbra::base::ConvertOptions& options)
    : OutputWriter(input_path, password, output_path, nimbra::base::kConvertJson, options), maker_(options)
{
    maker_.set_output_path(output_path_);
}

Json::~Json()
{
    // Runs here, as a base destructor could no longer reach this class's write_output or maker_.
    finish_on_destruction();
}

bool Json::write_output()
{
    for (const nimbra::base::Page& page : pages_)
        maker_.make_page(page);
    return maker_.save();
}

}  // namespace nimbra::conversion
