#pragma once

// The processor that reads the text lines of a page image: detection, line cropping and
// recognition, lines handed back in reading order.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Client/src/ModelClasses.h"
#include "Common/SDKInterfaces/PagemindInternal.h"
#include "Vision/OCR/CTCLabelDecode.h"
#include "Vision/OCR/CropByPolys.h"
#include "Vision/OCR/DBPostProcess.h"

namespace Pagemind::Common {

// The lines of one page as `infer` assembles them before writing its outputs.
struct OCRResult {
    int32_t base_kind = 0;
    std::vector<std::array<int32_t, 8>> quads;  // x1, y1 .. x4, y4 in the order of the line's polygon
    std::vector<std::string> texts;
    std::vector<float> text_scores;
    std::vector<float> line_class_scores;
    std::vector<int32_t> line_class_labels;
    std::vector<std::array<int32_t, 8>> extra_quads;
    std::vector<std::string> extra_strings;
    std::string extra_text;
    int32_t kind = 4;
};

struct TextDetPredictorResult {
    std::string source_path;
    cv::Mat image;
    std::vector<Polygon> polygons;
    std::vector<float> polygon_scores;
};

struct TextRecPredictorResult {
    std::string source_path;
    cv::Mat image;
    std::string text;
    float score = 0;
    std::string aux_text;
};

struct ClassifyResult {
    int32_t base_kind = 0;
    std::vector<int32_t> label_ids;
    std::vector<float> scores;
    std::vector<float> features;
    int32_t kind = 1;
};

// A region of the contour extractor.
struct OCRPolygon {
    float score = 0;
    Polygon points;
};

// The working record of one `infer` call: the page's polygons in reading order, then the
// lines kept by the score floor with their polygons.
struct OCRPipelineResult {
    std::string source_path;
    std::vector<Polygon> detected_polygons;
    std::vector<std::string> texts;
    std::vector<float> scores;
    std::vector<Polygon> polygons;
};

}  // namespace Pagemind::Common

namespace Pagemind::Vision::OCR {

using Common::ClassifyResult;
using Common::OCRPolygon;
using Common::TextDetPredictorResult;
using Common::TextRecPredictorResult;

using Box = std::vector<std::vector<int32_t>>;  // four points, each x then y
using Line = std::pair<std::string, float>;

class Pagemind_OCR : public Common::SDKInterfaces::OCR::OCRInterface {
public:
    bool setModel(Common::SDKInterfaces::PagemindModel* model) override;
    void build() override;

    virtual bool infer(int64_t image, std::vector<Box>& boxes, std::vector<int32_t>& labels, std::vector<Line>& lines,
                       int32_t* status, const std::string& tag);
    // Detection alone: the boxes `infer` would read, in reading order.
    virtual bool detInfer(int64_t image, std::vector<Box>& boxes, std::vector<int32_t>& labels, int32_t* status);
    virtual bool tableDetInfer(int64_t image, std::vector<Box>& boxes, std::vector<int32_t>& labels, int32_t* status);
    // The whole image read as one line.
    virtual bool recInfer(int64_t image, Line& line, int32_t* status);

    // A processor with the initial values that shares this one's models (calls never overlap).
    Pagemind_OCR* Clone() const;

    TextDetPredictorResult infer_det_ort(const cv::Mat& image);
    void tableDetPredictOrt(cv::Mat& image, std::vector<std::vector<int32_t>>& quads);
    std::vector<TextRecPredictorResult> infer_rec_ort(std::vector<cv::Mat>& crops);
    std::string infer_language_classification(std::vector<int32_t> labels) const;

    // The contour extractor, a second way from a probability map to text regions that no flow
    // takes: outer contours simplified, scored, grown and scaled from the map's size (the
    // detector's input) to `source_size` (height, width).
    std::vector<OCRPolygon> poly_from_bitmap(const cv::Mat& map, const cv::Mat& bitmap,
                                             const std::vector<int32_t>& source_size) const;
    // The polygon grown by the unclip ratio; `grown` is left as it was when nothing comes out.
    void unclip(const std::vector<cv::Point>& polygon, Polygon& grown) const;
    // The mean of the map inside the polygon (clamped to the map); 0 for no map or no point.
    float box_score_slow(const cv::Mat& map, const std::vector<cv::Point>& polygon) const;

    bool hasDetector() const { return !detectors.empty(); }
    bool hasRecogniser() const { return !recognisers.empty(); }

    int32_t recognition_batch_size = 6;
    int32_t min_contour_area = 64;
    int32_t max_side = 4000;
    int32_t side_limit = 64;
    int32_t long_side = 960;
    int32_t candidate_limit = 1000;
    float box_threshold = 0.5f;
    float bitmap_threshold = 0.3f;
    float unclip_ratio = 1.5f;
    float text_score_floor = 0.0f;
    // Each line is read from its box grown by this share of its height on every side: cut as
    // tight as the detector's box, the recogniser takes a line's first small letter for a
    // capital ("Set before it.") and loses spaces, while the box it reports stays the detector's.
    float reading_margin = 0.15f;
    int32_t runtime_state = 1;
    std::string limit_mode = "min";

private:
    cv::Mat fetch(int64_t image, const char* function) const;
    std::vector<Polygon> detectLines(const cv::Mat& page);
    std::vector<Box> toBoxes(const std::vector<Polygon>& polygons) const;
    // The upright rectangles the lines are read from: each polygon's own, grown by the margin.
    std::vector<Polygon> readingBoxes(const std::vector<Polygon>& polygons) const;

    std::map<std::string, std::shared_ptr<DetModel>> plain_detectors;
    std::map<std::string, std::shared_ptr<RecModel>> plain_recognisers;
    std::shared_ptr<ClsModel> plain_classifier;
    std::unordered_map<std::string, std::unique_ptr<Common::BaseProcessor>> recognition_steps;
    std::unordered_map<std::string, std::unique_ptr<Common::DBPostProcess>> box_steps;
    std::map<std::string, std::shared_ptr<Common::CTCLabelDecode>> decoders;
    std::shared_ptr<ClsOrtModel> direction_classifier;
    std::shared_ptr<Classification::PulcOrtModel> language_classifier;
    std::map<std::string, std::shared_ptr<DetOrtModel>> detectors;
    std::map<std::string, std::shared_ptr<RecOrtModel>> recognisers;
    std::shared_ptr<Common::CropByPolys> cropper;
};

}  // namespace Pagemind::Vision::OCR
