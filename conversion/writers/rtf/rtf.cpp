#include "conversion/writers/rtf/rtf.h"

#include "conversion/writers/rtf/nimrtf.h"

namespace nimbra::conversion::rtf {

Rtf::Rtf(const std::string& input_path, const std::string& password, const std::string& output_path,
         const nimbra::base::ConvertOptions& options)
    : Converter(input_path, password, output_path, nimbra::base::kConvertRtf, options)
{
}

Rtf::~Rtf()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (valid_)
        write_output();
}

bool Rtf::write_output()
{
    nimrtf::RTF document(output_path_, options_);
    for (const nimbra::base::Page& page : pages_)
        document.AppendPage(page);
    saved_ = document.close();
    return saved_;
}

}  // namespace nimbra::conversion::rtf
