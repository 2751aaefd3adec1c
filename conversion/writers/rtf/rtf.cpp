/*
 * Feeds the collected pages in order to one RTF document and returns what closing it reports.
 */
#include "conversion/writers/rtf/rtf.h"

#include "conversion/writers/rtf/nimrtf.h"

namespace nimbra::conversion::rtf {

Rtf::Rtf(const std::string& input_path, const std::string& password, const std::string& output_path,
         const nimbra::base::ConvertOptions& options)
    : OutputWriter(input_path, password, output_path, nimbra::base::kConvertRtf, options)
{
}

Rtf::~Rtf()
{
    // Runs here because a virtual call from the base destructor would no longer reach this class's
    // write_output.
    finish_on_destruction();
}

bool Rtf::write_output()
{
    nimrtf::RTF document(output_path_, options_, pages_);
    for (const nimbra::base::Page& page : pages_)
        document.AppendPage(page);
    return document.close();
}

}  // namespace nimbra::conversion::rtf
