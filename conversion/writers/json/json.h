#pragma once

// The JSON writer (conversion type 8): when it goes, a valid conversion writes the JSON output
// document of its pages, as one file or, with images kept, as a ZIP archive with the page and
// figure images.

#include <string>

#include "conversion/converter.h"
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

class Json : public nimbra::common::Converter {
public:
    Json(const std::string& input_path, const std::string& password, const std::string& output_path,
         const nimbra::base::ConvertOptions& options);
    ~Json() override;

    bool saved() const { return saved_; }
    bool write_output();

private:
    JsonMaker maker_;
    bool saved_ = false;
};

}  // namespace nimbra::conversion
