#pragma once

// The JSON writer (conversion type 8): when it finishes, a valid conversion writes the JSON output
// document of its pages, as one file or, with images kept, as a ZIP archive with the page and
// figure images.

#include <string>

#include "conversion/writers/common/output_writer.h"
#include "conversion/writers/json/nimjson.h"

namespace nimbra::conversion {

class JsonMaker {
public:
    explicit JsonMaker(const nimbra::base::ConvertOptions& options) : json_(options) {}
    void set_output_path(const std::string& path) { json_.SetOutputPath(path); }
    void make_page(const nimbra::base::Page& page) { json_.AppendPage(page); }
    bool save() { return json_.Save(); }

private:
    nimjson::NIMJson json_;
};

class Json : public nimbra::writers::OutputWriter {
public:
    Json(const std::string& input_path, const std::string& password, const std::string& output_path,
         const nimbra::base::ConvertOptions& options);
    ~Json() override;

    bool write_output() override;

private:
    JsonMaker maker_;
};

}  // namespace nimbra::conversion
