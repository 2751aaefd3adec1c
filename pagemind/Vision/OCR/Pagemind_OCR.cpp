/*
 * Finds and reads the text lines of a page with ONNX Runtime models. setModel files each model
 * under its key and prepares the processing steps; afterwards the infer calls fetch a page by its
 * id, bring it to three channels and run detection, reading or both. In a full run, detected
 * polygons are widened, cropped, sorted by shape and read in parallel, and the readings are put
 * back in the order of detection. The maps of recognisers and decoders share their keys, which
 * ties each model's output to its own character set.
 */
#include "Vision/OCR/Pagemind_OCR.h"

#include <opencv2/imgproc.hpp>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>
#include <numeric>
#include <thread>

#include "Common/SDKInterfaces/OcrSteps.h"
#include "Common/SDKInterfaces/PMLogger.h"

namespace Pagemind::Vision::OCR {

using Common::SDKInterfaces::PagemindModel;

namespace {

#define OCR_LOG(tag, function) \
    PMLogger(false, tag) << "Pagemind/Vision/OCR/Pagemind_OCR" << "(" << __LINE__ << ")::" << function << "\t"

// Runs a model on one batch; the first output, copied out. The batch is handed to the runtime
// without a copy and must stay alive for the run. Names are given per run rather than through
// the model's binding, so several batches (and handles that share a model) can run at once.
cv::Mat runModel(const PagemindModel& model, cv::Mat& batch)
{
    if (model.inputs.empty() || model.outputs.empty())
        return {};
    const std::vector<int64_t> shape(batch.size.p, batch.size.p + batch.dims);
    Ort::Value input = Ort::Value::CreateTensor<float>(model.memory_info, batch.ptr<float>(), batch.total(),
                                                       shape.data(), shape.size());
    const char* input_name = model.inputs[0].name.c_str();
    const char* output_name = model.outputs[0].name.c_str();
    // Run is not a const method of the session, while the model is passed as const, hence the
    // cast.
    std::vector<Ort::Value> outputs =
        const_cast<Ort::Session&>(model.session).Run(Ort::RunOptions(), &input_name, &input, 1, &output_name, 1);
    if (outputs.empty())
        return {};
    const std::vector<int64_t> dims = outputs[0].GetTensorTypeAndShapeInfo().GetShape();
    std::vector<int> sizes(dims.begin(), dims.end());
    // The view points into memory that the output tensor owns and frees on return, so it is
    // cloned.
    const cv::Mat view(int(sizes.size()), sizes.data(), CV_32F, outputs[0].GetTensorMutableData<float>());
    return view.clone();
}

// Runs work(0) .. work(count - 1) on up to half the machine's threads (eight at most). The
// recogniser runs on one thread a line, so lines go side by side.
template <typename Work>
void runSideBySide(size_t count, const Work& work)
{
    // The thread count may be reported as 0, when it is unknown, and the clamp makes that one
    // worker. A machine with 4 threads gives 2 workers, one with 16 or more gives 8, and there are
    // never more workers than items.
    const size_t workers = std::min<size_t>(count, std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
    std::atomic<size_t> next{0};
    const auto take = [&] {
        // The atomic counter gives each index to exactly one thread, so work(k) may write to slot
        // k of a shared vector without a lock. Items are started in order of k but may finish in
        // any order.
        for (size_t k = next++; k < count; k = next++)
            work(k);
    };
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread is a worker too. With nothing to do, no
    // thread starts and take returns at once.
    for (size_t w = 1; w < workers; ++w)
        threads.emplace_back(take);
    take();
    for (auto& thread : threads)
        thread.join();
}

// Takes ownership of the model in both cases. When the key is already there the new model is
// deleted, so the caller must not touch the pointer afterwards.
template <typename Model>
bool keep(std::map<std::string, std::shared_ptr<Model>>& map, Model* model)
{
    const std::string key = model->ModelKey();
    if (map.count(key)) {
        delete model;  // the first one keeps serving
        return true;
    }
    map.emplace(key, std::shared_ptr<Model>(model));
    return true;
}

}  // namespace

// The model's name decides which slot it goes to. On true the wrapper owns the model; for an
// unknown name it returns false and the pointer stays with the caller. The steps are built after
// the first accepted model, as the infer calls look them up.
bool Pagemind_OCR::setModel(PagemindModel* model)
{
    if (!model) {
        OCR_LOG("[WARNING]", "setModel") << "models is null" << std::endl;
        return false;
    }
    OCR_LOG("[INFO]", "setModel") << "Model key: " << model->ModelKey() << std::endl;
    const std::string name = model->ModelName();
    bool taken = false;
    if (name == "ocr_det") {
        taken = keep(plain_detectors, dynamic_cast<DetModel*>(model));
    } else if (name == "ocr_rec" || name == "ocr_rec_h32") {
        taken = keep(plain_recognisers, dynamic_cast<RecModel*>(model));
    } else if (name == "ocr_cls") {
        // A single slot and not a map: a later classifier takes the place of the earlier one.
        plain_classifier.reset(dynamic_cast<ClsModel*>(model));
        taken = true;
    } else if (name == "ocr_cls_ort") {
        direction_classifier.reset(dynamic_cast<ClsOrtModel*>(model));
        runtime_state = 2;
        taken = true;
    } else if (name == "ocr_det_ort") {
        taken = keep(detectors, dynamic_cast<DetOrtModel*>(model));
        runtime_state = 2;
    } else if (name == "ocr_rec_ort") {
        auto* recogniser = dynamic_cast<RecOrtModel*>(model);
        // The decoder is made before keep is called, since keep may delete the model and its
        // labels with it. The flag adds the space as the last class.
        decoders[recogniser->ModelKey()] = std::make_shared<Common::CTCLabelDecode>(recogniser->labels, true);
        taken = keep(recognisers, recogniser);
        runtime_state = 2;
    } else if (name == "pulc_ort") {
        language_classifier.reset(dynamic_cast<Classification::PulcOrtModel*>(model));
        runtime_state = 2;
        taken = true;
    }
    if (!taken) {
        OCR_LOG("[WARNING]", "setModel") << "this model is not belong this wrapper! {}" << model->ModelKey() << std::endl;
        return false;
    }
    build();
    return true;
}

// Runs once: box_steps is empty only before the first build. The resize limits and the candidate
// limit are therefore read at that moment, whereas the two thresholds and the unclip ratio are
// passed again with each detection.
void Pagemind_OCR::build()
{
    if (!box_steps.empty())
        return;
    Common::SDKInterfaces::RegisterReadStep(*this, "Read");
    Common::DetResizeForTestParam resize;
    resize.max_side = max_side;
    resize.limit_side = side_limit;
    resize.limit_mode = limit_mode;
    resize.long_side = long_side;
    Register<Common::DetResizeForTest>("Resize", resize);
    Common::SDKInterfaces::RegisterNormalizeStep(*this, "Normalize");

    Common::DBPostProcessParams params;
    params.bitmap_threshold = bitmap_threshold;
    params.box_threshold = box_threshold;
    params.unclip_ratio = unclip_ratio;
    params.candidate_limit = candidate_limit;
    box_steps["DBPostProcess"] = std::make_unique<Common::DBPostProcess>(params);
    cropper = std::make_shared<Common::CropByPolys>("poly");

    recognition_steps["Read"] = std::make_unique<Common::ReadImage>("BGR");
    // infer_rec_ort looks the step up under this exact spelling, and at() throws for a key that is
    // missing.
    recognition_steps["ReisizeNorm"] =
        std::make_unique<Common::OCRReisizeNormImg>(std::vector<int32_t>{}, std::vector<int32_t>{3, 48, 320});
    recognition_steps["ToBatch"] = std::make_unique<Common::ToBatchUniform>();
}

// An unset data manager and an unknown page both end in an empty image, so callers have one case
// to test. The function name is only for the log.
cv::Mat Pagemind_OCR::fetch(int64_t image, const char* function) const
{
    cv::Mat page = data_manager ? data_manager->getData(image) : cv::Mat();
    if (page.empty())
        OCR_LOG("[WARNING]", function) << "Mat is empty" << std::endl;
    return page;
}

// The caller must make sure that a detector is loaded, because the first one in the map is used
// unchecked. A step that yields nothing ends the run with an empty result.
TextDetPredictorResult Pagemind_OCR::infer_det_ort(const cv::Mat& image)
{
    TextDetPredictorResult result;
    // The steps leave their input as it is: the page is not copied for them.
    std::vector<cv::Mat> batch = {image};
    batch = steps.at("Read")->Apply(batch, nullptr);
    if (batch.empty())
        return result;
    // Taken before the resize, as this is the size the boxes are scaled back to.
    const std::vector<int32_t> source_size = {batch[0].rows, batch[0].cols};
    batch = steps.at("Resize")->Apply(batch, nullptr);
    if (batch.empty())
        return result;
    // Normalised, laid out channel after channel and batched in one pass.
    const auto* normalize = dynamic_cast<const Common::NormalizeImage*>(steps.at("Normalize").get());
    cv::Mat input = normalize ? normalize->PlanarBatch(batch[0]) : cv::Mat();
    if (input.empty())
        return result;
    // With several detectors loaded, the one whose key sorts first is used.
    DetOrtModel& detector = *detectors.begin()->second;
    const cv::Mat map = runModel(detector, input);
    const auto found = box_steps.at("DBPostProcess")->Apply(map, source_size, bitmap_threshold, box_threshold, unclip_ratio);
    // The batch holds one page, so only the first entry matters. It is missing when no box passed
    // the tests.
    if (!found.empty()) {
        result.polygons = found[0].first;
        result.polygon_scores = found[0].second;
    }
    return result;
}

// Runs the ordinary detection with a smaller margin, so that boxes in neighbouring cells stay
// apart: a 100 by 20 box grows by about 9.6 pixels on each side. infer_det_ort reads the ratio
// from the member, so it is swapped for the run and put back at the end; no other detection on
// this object should overlap with it.
void Pagemind_OCR::tableDetPredictOrt(cv::Mat& image, std::vector<std::vector<int32_t>>& quads)
{
    const float saved = unclip_ratio;
    unclip_ratio = 1.15f;
    const TextDetPredictorResult found = detectors.empty() ? TextDetPredictorResult() : infer_det_ort(image);
    for (const auto& polygon : Utility::SortPolyBoxes(found.polygons)) {
        std::vector<int32_t> quad;
        // A quad is stored flat, as x and y by turns, eight numbers for four corners.
        for (size_t p = 0; p < 4 && p < polygon.size(); ++p) {
            quad.push_back(int32_t(polygon[p].x));
            quad.push_back(int32_t(polygon[p].y));
        }
        quads.push_back(quad);
    }
    unclip_ratio = saved;
}

// Chooses one recogniser key for a group of lines from their language labels, passing over
// recognisers that are not loaded. Labels 1, 4 and 6 settle the choice at once, 2 and 9 may
// replace an earlier pick, and the rest count only while nothing is chosen. With all of them
// loaded, labels 0 then 9 give the English model, and 0 then 1 the Chinese one.
std::string Pagemind_OCR::infer_language_classification(std::vector<int32_t> labels) const
{
    std::string chosen;
    const auto has = [this](const char* key) { return recognisers.count(key) > 0; };
    for (int32_t label : labels) {
        switch (label) {
        case 0: if (chosen.empty() && has("ocr-rec-arabic-ort")) chosen = "ocr-rec-arabic-ort"; break;
        case 1:
        case 4: if (has("ocr-rec-chinese-ort-5")) return "ocr-rec-chinese-ort-5"; break;
        case 2: if (has("ocr-rec-cyrillic-ort")) chosen = "ocr-rec-cyrillic-ort"; break;
        case 3: if (chosen.empty() && has("ocr-rec-devanagari-ort")) chosen = "ocr-rec-devanagari-ort"; break;
        case 5: if (chosen.empty() && has("ocr-rec-ka-ort")) chosen = "ocr-rec-ka-ort"; break;
        case 6: if (has("ocr-rec-korean-ort")) return "ocr-rec-korean-ort"; break;
        case 7: if (chosen.empty() && has("ocr-rec-ta-ort")) chosen = "ocr-rec-ta-ort"; break;
        case 8: if (chosen.empty() && has("ocr-rec-te-ort")) chosen = "ocr-rec-te-ort"; break;
        case 9:
            if (has("ocr-rec-english-ort"))
                chosen = "ocr-rec-english-ort";
            else if (chosen.empty() && has("ocr-rec-latin-ort"))
                chosen = "ocr-rec-latin-ort";
            break;
        default: break;
        }
    }
    // When no label leads to a loaded model, the first key in the map serves. The result is empty
    // only if there are no recognisers at all.
    if (chosen.empty() && !recognisers.empty())
        chosen = recognisers.begin()->first;
    return chosen;
}

// Reads the crops and returns the results in their order, so result n belongs to crop n. The list
// is shorter when a batch could not be prepared. At least one recogniser must be loaded, and the
// crops should come sorted by width to height, as infer does.
std::vector<TextRecPredictorResult> Pagemind_OCR::infer_rec_ort(std::vector<cv::Mat>& crops)
{
    std::vector<TextRecPredictorResult> results;
    ClassifyResult classified;
    // Language matters only when there is a choice between recognisers; otherwise the classifier's
    // run is saved.
    if (language_classifier && recognisers.size() >= 2) {
        // Every crop starts with label 0, which stands if the crops cannot be prepared for the
        // classifier.
        classified.label_ids.assign(crops.size(), 0);
        classified.scores.assign(crops.size(), 0.0f);
        std::vector<cv::Mat> prepared;
        language_classifier->preprocessor.Apply(&crops, &prepared);
        prepared = recognition_steps.at("ToBatch")->Apply(prepared, nullptr);
        if (!prepared.empty()) {
            const cv::Mat scores = runModel(*language_classifier, prepared[0]);
            // The classes are whatever remains per row once the total is divided by the number of
            // rows, so trailing dimensions of size 1 do no harm.
            const int rows = scores.size[0], classes = int(scores.total() / size_t(std::max(rows, 1)));
            for (int i = 0; i < rows && size_t(i) < crops.size(); ++i) {
                const uint64_t count = uint64_t(classes);
                language_classifier->postprocessor.Run(scores.ptr<float>() + size_t(i) * classes, count,
                                                       &classified.label_ids[size_t(i)], &classified.scores[size_t(i)]);
            }
        }
    }
    // A batch goes to a single recogniser. With languages known, batches hold one line so that
    // each line can get its own model; without them, six lines share a batch.
    recognition_batch_size = !classified.label_ids.empty() && recognisers.size() >= 2 ? 1 : 6;
    auto batches = Utility::ToBatches(crops, recognition_batch_size);
    // The batches are prepared side by side; a batch that cannot be prepared ends the reading there.
    std::vector<cv::Mat> inputs(batches.size());
    // Each call writes only to its own entry of inputs, which was sized beforehand, so no lock is
    // needed. An entry left empty marks a batch that failed.
    runSideBySide(batches.size(), [&](size_t k) {
        std::vector<cv::Mat> batch = steps.at("Read")->Apply(batches[k], nullptr);
        if (!batch.empty())
            batch = recognition_steps.at("ReisizeNorm")->Apply(batch, nullptr);
        if (!batch.empty())
            batch = recognition_steps.at("ToBatch")->Apply(batch, nullptr);
        if (!batch.empty())
            inputs[k] = batch[0];
    });
    // Everything from the first failed batch on is cut away. Skipping just that batch would shift
    // later readings onto the wrong crops.
    inputs.resize(size_t(std::find_if(inputs.begin(), inputs.end(), [](const cv::Mat& m) { return m.empty(); }) -
                         inputs.begin()));
    std::vector<std::string> keys;
    for (size_t k = 0; k < inputs.size(); ++k) {
        // The position of the batch's first line in the full list, and so in label_ids.
        const size_t first = k * size_t(recognition_batch_size);
        if (first < classified.label_ids.size() && recognisers.size() >= 2) {
            const size_t end = std::min(classified.label_ids.size(), first + batches[k].size());
            keys.push_back(infer_language_classification(
                std::vector<int32_t>(classified.label_ids.begin() + first, classified.label_ids.begin() + end)));
        } else {
            keys.push_back(recognisers.begin()->first);
        }
    }
    // Each line of a batch is read on its own, over its part of the batch's memory: it keeps the
    // width its batch gave it, so its reading is the batch's, with a working set that stays in
    // the cache, and the lines of all batches share the threads.
    std::vector<std::pair<size_t, int>> items;
    // Flattens the batches into single lines, in order, so that the position in items is also the
    // position of the crop.
    for (size_t k = 0; k < inputs.size(); ++k)
        for (int i = 0; i < inputs[k].size[0]; ++i)
            items.emplace_back(k, i);
    // The widest lines, last in the batches, are taken first, so that no long run is left to the end.
    results.resize(items.size());
    // The results were sized before the threads start, because growing the vector while they write
    // would move it under them.
    runSideBySide(items.size(), [&](size_t taken) {
        // Counts from the end: with 10 items, the first one taken is number 9. The reading is
        // still stored under n, so the order of work does not show in the results.
        const size_t n = items.size() - 1 - taken;
        const auto [k, i] = items[n];
        std::vector<int> sizes(inputs[k].size.p, inputs[k].size.p + inputs[k].dims);
        sizes[0] = 1;
        // A header over one line of the batch, with a leading dimension of 1 and no copy. The
        // batch in inputs must outlive the run.
        cv::Mat line(int(sizes.size()), sizes.data(), CV_32F, inputs[k].ptr<float>(i));
        // Model and decoder are fetched by the same key, since the class numbers mean something
        // only with the labels of that model.
        const auto read = decoders.at(keys[k])->Apply(runModel(*recognisers.at(keys[k]), line));
        if (!read.empty()) {
            results[n].text = read[0].first;
            results[n].score = read[0].second;
        }
    });
    return results;
}

// Finds regions of free shape in a bitmap that is already thresholded. Only outer contours are
// taken, so holes never become regions of their own. Points are scaled to the source image but
// neither rounded nor held inside it.
std::vector<OCRPolygon> Pagemind_OCR::poly_from_bitmap(const cv::Mat& map, const cv::Mat& bitmap,
                                                       const std::vector<int32_t>& source_size) const
{
    std::vector<OCRPolygon> regions;
    if (map.empty() || bitmap.empty() || source_size.size() < 2)
        return regions;
    cv::Mat eight;
    bitmap.convertTo(eight, CV_8U, 255);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(eight, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    const float sx = float(source_size[1]) / float(map.cols), sy = float(source_size[0]) / float(map.rows);
    for (const auto& contour : contours) {
        // The area limit is in map pixels, as scaling comes last.
        if (std::fabs(cv::contourArea(contour)) < double(min_contour_area))
            continue;
        std::vector<cv::Point> approx;
        // The tolerance is 0.1 percent of the perimeter, so a 1000-pixel outline may shift by one
        // pixel.
        cv::approxPolyDP(contour, approx, float(0.001 * cv::arcLength(contour, true)), true);
        if (approx.size() < 4)
            continue;
        const float score = box_score_slow(map, approx);
        if (score < bitmap_threshold)
            continue;
        OCRPolygon region;
        region.score = score;
        unclip(approx, region.points);
        for (auto& p : region.points)
            p = {p.x * sx, p.y * sy};
        regions.push_back(std::move(region));
    }
    return regions;
}

// Grows the polygon by area times ratio over perimeter: 40 by 10 at a ratio of 1.5 moves by 400 *
// 1.5 / 100 = 6 pixels on each side. The output is replaced only on success and otherwise keeps
// what it held.
void Pagemind_OCR::unclip(const std::vector<cv::Point>& polygon, Polygon& grown) const
{
    if (polygon.size() < 3)
        return;
    const double area = std::fabs(cv::contourArea(polygon)), perimeter = cv::arcLength(polygon, true);
    if (perimeter <= 0)
        return;
    ClipperLib::Path path;
    for (const auto& p : polygon)
        path.emplace_back(ClipperLib::cInt(p.x), ClipperLib::cInt(p.y));
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths paths;
    offset.Execute(paths, area * double(unclip_ratio) / perimeter);
    if (paths.empty())
        return;
    grown.clear();
    for (const auto& p : paths.front())
        grown.emplace_back(float(p.X), float(p.Y));
}

// Averages the map under the polygon, with a mask as large as the whole map. Clamping the points
// to the map keeps the filled area from being empty, so the mean has at least one pixel.
float Pagemind_OCR::box_score_slow(const cv::Mat& map, const std::vector<cv::Point>& polygon) const
{
    if (map.empty() || polygon.empty())
        return 0.0f;
    std::vector<cv::Point> clamped;
    for (const auto& p : polygon)
        clamped.emplace_back(std::clamp(p.x, 0, map.cols - 1), std::clamp(p.y, 0, map.rows - 1));
    cv::Mat mask = cv::Mat::zeros(map.rows, map.cols, CV_8UC1);
    cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{clamped}, cv::Scalar(1), cv::LINE_8);
    return float(cv::mean(map, mask)[0]);
}

std::vector<Polygon> Pagemind_OCR::detectLines(const cv::Mat& page)
{
    // infer_det_ort takes the first detector unchecked, so the empty case is caught here.
    if (detectors.empty())
        return {};
    return Utility::SortPolyBoxes(infer_det_ort(page).polygons);
}

// Widens each box on all sides by a share of its shorter side, so the recogniser sees some margin
// around the glyphs. A level box of 200 by 20 with a margin of 0.1 gains 2 pixels on each side and
// becomes 204 by 24. There is one box per polygon in the same order, as infer matches crops to
// polygons by index.
std::vector<Polygon> Pagemind_OCR::readingBoxes(const std::vector<Polygon>& polygons) const
{
    std::vector<Polygon> boxes;
    for (const Polygon& polygon : polygons) {
        const Polygon box = cropper->GetMinAreaRectPoints(polygon);
        if (box.size() != 4) {
            boxes.push_back(polygon);  // the cropper refuses it as it stands
            continue;
        }
        const auto length = [](const cv::Point2f& v) { return float(std::hypot(double(v.x), double(v.y))); };
        const cv::Point2f along = box[1] - box[0], across = box[3] - box[0];
        const float width = length(along), height = length(across);
        // A box without width or height would divide by zero below, so it is passed on unwidened.
        if (width <= 0 || height <= 0) {
            boxes.push_back(box);
            continue;
        }
        const float d = reading_margin * std::min(width, height);
        // u and v are steps of length d along the box's own edges, so a tilted box grows along its
        // tilt and not along the page's axes.
        const cv::Point2f u = along * (d / width), v = across * (d / height);
        boxes.push_back({box[0] - u - v, box[1] + u - v, box[2] + u + v, box[3] - u + v});
    }
    return boxes;
}

// Takes at most four corners of each polygon and cuts coordinates to whole pixels toward zero.
std::vector<Box> Pagemind_OCR::toBoxes(const std::vector<Polygon>& polygons) const
{
    std::vector<Box> boxes;
    for (const auto& polygon : polygons) {
        Box box;
        for (size_t p = 0; p < 4 && p < polygon.size(); ++p)
            box.push_back({int32_t(polygon[p].x), int32_t(polygon[p].y)});
        boxes.push_back(box);
    }
    return boxes;
}

namespace {

// A page in three channels. A transparent page is laid over white: its text is often drawn on
// nothing, and dropping the alpha alone would leave black text on black.
cv::Mat threeChannels(const cv::Mat& image)
{
    cv::Mat page;
    if (image.channels() == 1) {
        cv::cvtColor(image, page, cv::COLOR_GRAY2BGR);
    } else if (image.channels() == 4 && image.depth() == CV_8U) {
        page.create(image.rows, image.cols, CV_8UC3);
        for (int y = 0; y < image.rows; ++y) {
            const cv::Vec4b* source = image.ptr<cv::Vec4b>(y);
            cv::Vec3b* target = page.ptr<cv::Vec3b>(y);
            for (int x = 0; x < image.cols; ++x) {
                const int alpha = source[x][3];
                for (int c = 0; c < 3; ++c)
                    target[x][c] = uint8_t((source[x][c] * alpha + 255 * (255 - alpha) + 127) / 255);
            }
        }
    } else if (image.channels() == 4) {
        // For depths other than 8 bits the alpha is dropped without blending.
        cv::cvtColor(image, page, cv::COLOR_BGRA2BGR);
    } else {
        // No copy is made here: the result shares its pixels with the stored page, so it must not
        // be written to.
        page = image;
    }
    return page;
}

}  // namespace

// Fails only when there is no image. A page without text, or without a recogniser, succeeds and
// adds nothing. Boxes and lines are appended to what the caller passes in, while labels are
// replaced.
bool Pagemind_OCR::infer(int64_t image, std::vector<Box>& boxes, std::vector<int32_t>& labels, std::vector<Line>& lines,
                         int32_t* status, const std::string&)
{
    const cv::Mat stored = fetch(image, "infer");
    if (stored.empty())
        return false;
    const cv::Mat page = threeChannels(stored);
    Common::OCRResult result;
    if (runtime_state != 1 && !recognisers.empty()) {
        Common::OCRPipelineResult pipeline;
        pipeline.detected_polygons = detectLines(page);
        const std::vector<Polygon>& polygons = pipeline.detected_polygons;
        // The widened boxes are used for cropping alone; the reported boxes come from the detected
        // polygons. If one crop fails, the cropper returns none and the page yields no lines.
        std::vector<cv::Mat> crops =
            polygons.empty() ? std::vector<cv::Mat>() : (*cropper)(page, readingBoxes(polygons));
        std::vector<TextRecPredictorResult> readings(crops.size());
        if (!crops.empty()) {
            // Lines of like widths share a batch, so that few zero columns are added.
            std::vector<std::pair<size_t, float>> order;
            // The original index travels with the ratio of width to height, so that the sorting
            // can be undone after reading.
            for (size_t i = 0; i < crops.size(); ++i)
                order.emplace_back(i, float(crops[i].cols) / float(crops[i].rows));
            std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
            std::vector<cv::Mat> sorted;
            for (const auto& [index, ratio] : order)
                sorted.push_back(crops[index]);
            const auto results = infer_rec_ort(sorted);
            // Puts each reading back at its detected place. For ratios 8, 2 and 5 the order is 1,
            // 2, 0, so the first result goes to readings[1].
            for (size_t j = 0; j < results.size() && j < order.size(); ++j)
                readings[order[j].first] = results[j];
        }
        for (size_t i = 0; i < readings.size(); ++i) {
            const float score = readings[i].score;
            // Written as a negated comparison, which is also true for a score that is not a
            // number, so such a line is dropped as well.
            if (std::isnan(score) || !(score >= text_score_floor))
                continue;
            pipeline.texts.push_back(readings[i].text);
            pipeline.scores.push_back(score);
            pipeline.polygons.push_back(polygons[i]);
        }
        for (size_t i = 0; i < pipeline.texts.size(); ++i) {
            // A line may pass the score floor and still have no text. It is skipped before its
            // quad, score and text are added, which keeps the three lists in step.
            if (pipeline.texts[i].empty())
                continue;
            std::array<int32_t, 8> quad{};
            for (size_t p = 0; p < 4 && p < pipeline.polygons[i].size(); ++p) {
                quad[p * 2] = int32_t(pipeline.polygons[i][p].x);
                quad[p * 2 + 1] = int32_t(pipeline.polygons[i][p].y);
            }
            result.quads.push_back(quad);
            result.text_scores.push_back(pipeline.scores[i]);
            result.texts.push_back(pipeline.texts[i]);
        }
    }
    // No line classification runs here: every line is of class 0.
    if (result.line_class_labels.empty())
        result.line_class_labels.assign(result.quads.size(), 0);
    result.line_class_scores.resize(result.quads.size(), 0.0f);
    for (size_t i = 0; i < result.quads.size(); ++i) {
        const auto& q = result.quads[i];
        boxes.push_back({{q[0], q[1]}, {q[2], q[3]}, {q[4], q[5]}, {q[6], q[7]}});
        lines.emplace_back(result.texts[i], result.text_scores[i]);
    }
    labels = result.line_class_labels;
    *status = 0;
    return true;
}

// Detection alone, without reading: the boxes come in the order of detectLines, and no score is
// passed on.
bool Pagemind_OCR::detInfer(int64_t image, std::vector<Box>& boxes, std::vector<int32_t>&, int32_t* status)
{
    const cv::Mat stored = fetch(image, "detInfer");
    if (stored.empty())
        return false;
    if (runtime_state != 1)
        for (auto& box : toBoxes(detectLines(threeChannels(stored))))
            boxes.push_back(box);
    *status = 0;
    return true;
}

// Like detInfer, but with the tighter margin of tableDetPredictOrt. A missing image is reported
// through the return value without a log entry.
bool Pagemind_OCR::tableDetInfer(int64_t image, std::vector<Box>& boxes, std::vector<int32_t>&, int32_t* status)
{
    const cv::Mat stored = data_manager ? data_manager->getData(image) : cv::Mat();
    if (stored.empty())
        return false;
    cv::Mat page = threeChannels(stored);
    std::vector<std::vector<int32_t>> quads;
    tableDetPredictOrt(page, quads);
    for (const auto& quad : quads) {
        Box box;
        for (size_t i = 0; i + 1 < quad.size(); i += 2)
            box.push_back({quad[i], quad[i + 1]});
        boxes.push_back(box);
    }
    *status = 0;
    return true;
}

// Treats the whole image as one line, with no detection before it. The score floor of infer is not
// applied, so the caller judges the score.
bool Pagemind_OCR::recInfer(int64_t image, Line& line, int32_t* status)
{
    const cv::Mat stored = fetch(image, "recInfer");
    if (stored.empty())
        return false;
    if (recognisers.empty())
        return true;
    std::vector<cv::Mat> crops = {threeChannels(stored)};
    const auto results = infer_rec_ort(crops);
    if (!results.empty())
        line = {results[0].text, results[0].score};
    *status = 0;
    return true;
}

// The copy shares the loaded models and decoders through their shared pointers, so nothing is
// loaded twice, and a model lives until its last holder is gone. The processing steps are not
// shared: build makes a fresh set for the copy. The caller owns the returned object.
Pagemind_OCR* Pagemind_OCR::Clone() const
{
    auto* copy = new Pagemind_OCR();
    copy->plain_detectors = plain_detectors;
    copy->plain_recognisers = plain_recognisers;
    copy->plain_classifier = plain_classifier;
    copy->decoders = decoders;
    copy->direction_classifier = direction_classifier;
    copy->language_classifier = language_classifier;
    copy->detectors = detectors;
    copy->recognisers = recognisers;
    copy->runtime_state = runtime_state;
    if (runtime_state != 1 || !detectors.empty() || !recognisers.empty())
        copy->build();
    return copy;
}

}  // namespace Pagemind::Vision::OCR
