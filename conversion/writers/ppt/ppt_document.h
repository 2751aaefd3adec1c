#pragma once

// The PowerPoint output of one conversion: a PresentationML package held in memory as pugixml
// documents (thirteen fixed parts with one slide master, one layout and one theme) plus one
// Slide per converted page, written as one ZIP file by Save. Slides are shared with the slide
// writer that fills them; their pictures already lie on disk and are read back at save time.

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace nimppt {

class PptDocument {
public:
    struct Slide {
        pugi::xml_document slide_xml;  // empty until the slide writer adds declaration and root
        pugi::xml_document slide_rels;
        int next_rel_id = 2;           // rId1 is the slide layout; pictures and links share it
        std::unordered_map<std::string, std::string> media_parts;  // relationship id -> media part
        std::map<std::string, std::string> media_sources;          // media part -> picture file
        int next_image_number = 1;
        int page_number = 1;

        // Registers the picture file as an image relationship and media part; its id.
        std::string AppendImageToSlide(const std::string& picture_path);
        void UpdateSlideRelations(const std::string& id, const std::string& type_word,
                                  const std::string& file_name);
        void UpdateSlideRelationsToHyperlink(const std::string& id, const std::string& address);

    private:
        pugi::xml_node relationships();
    };

    explicit PptDocument(const std::string& file_path);
    PptDocument(const PptDocument&) = delete;
    PptDocument& operator=(const PptDocument&) = delete;

    std::shared_ptr<Slide> AppendSlide();
    // The one slide size of the package, from whole points.
    void SetPageSize(int width, int height);
    // Writes the package beside file_path and renames it into place once complete; false, with
    // nothing left behind and any file there untouched, when it cannot be written.
    bool Save();

    void UpdatePresentationRelsXML(const std::string& id, const std::string& target);
    void UpdateContentParts(const std::string& part_name, const std::string& content_type);
    static bool AddRelationship(pugi::xml_node relationships, const std::string& id, const std::string& type,
                                const std::string& target);

    // Local time as 2024-03-05T09:07:02.045: milliseconds, no zone.
    static std::string GetISOTimestamp();
    void GenerateCoreProps(const std::string& creator, const std::string& title);
    void GenerateAppProps(int slides, const std::string& company);

    const std::string& file_path() const { return file_path_; }
    int slide_count() const { return next_slide_number_ - 1; }
    const pugi::xml_document& presentation() const { return presentation_xml_; }
    const std::unordered_map<std::string, std::shared_ptr<Slide>>& slides() const { return slides_; }

private:
    std::string file_path_;
    int next_slide_number_ = 1;
    int next_slide_id_ = 256;
    int next_presentation_rel_id_ = 6;
    pugi::xml_document presentation_xml_;
    pugi::xml_document presentation_rels_;
    pugi::xml_document package_rels_;
    pugi::xml_document core_props_;
    pugi::xml_document app_props_;
    pugi::xml_document content_types_;
    pugi::xml_document slide_master_;
    pugi::xml_document slide_master_rels_;
    pugi::xml_document slide_layout_;
    pugi::xml_document slide_layout_rels_;
    pugi::xml_document pres_props_;
    pugi::xml_document view_props_;
    pugi::xml_document table_styles_;
    std::unordered_map<std::string, std::shared_ptr<Slide>> slides_;
};

}  // namespace nimppt
