/*
 * Runs page corrections through ONNX Runtime networks and turns the answers back into images or
 * corner points. setModel sorts models into slots by name and owns those it accepts; accepting a
 * runtime model switches runtime_mode to 2, which the entry points consult. A handle is resolved
 * through data_manager, the image becomes a planar float buffer, runOnBuffer runs it and checks
 * the answer's size, and the infer methods bring the result back to the page's scale. Dewarping
 * takes two calls on one record: the first finds the corners, the second straightens the page with
 * them.
 */
#include "Vision/ImageProcess/PagemindImageProcess.h"

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cmath>
#include <iostream>

#include "Client/src/InterfaceImages.h"
#include "Common/SDKInterfaces/PMLogger.h"
#include "Vision/Detection/DetectionResult.h"
#include "Vision/ImageProcess/ImageProcessOps.h"

namespace Pagemind::ImageProcess {

using Common::SDKInterfaces::OutputValues;
using Common::SDKInterfaces::PagemindModel;
using Common::SDKInterfaces::ReadOutput;
using Common::SDKInterfaces::RunBound;
namespace Models = Vision::ImageProcess;
namespace Enhance = Vision::ImageEnhance;

// This has to be a macro for __LINE__ to give the line of the message; the caller ends the stream
// with std::endl.
#define IMAGE_LOG(tag, function) \
    PMLogger(false, tag) << "Pagemind/Vision/ImageProcess/PagemindImageProcess" << "(" << __LINE__ << ")::" << function << "\t"

namespace {

// One run of a model on a float buffer; false when output 0 of the run holds fewer than
// `least` values (or is missing), with nothing read from it.
template <typename Model>
bool runOnBuffer(Model& model, std::vector<float>& buffer, const std::vector<int64_t>& shape, size_t index, size_t least,
                 std::vector<Ort::Value>& outputs, OutputValues& values)
{
    std::vector<Ort::Value> inputs;
    inputs.push_back(Common::SDKInterfaces::FloatTensor(model, buffer.data(), buffer.size(), shape));
    // The outputs go to the caller's vector, which the callers keep in scope for as long as they
    // read `values`. `index` picks the output to read: 3 for the background, 0 elsewhere.
    outputs = RunBound(model, inputs);
    return ReadOutput(outputs, index, least, values);
}

// A network input of a 32 × 32 thumbnail: red-green-blue, 0..1, plane by plane.
std::vector<float> thumbnail(const cv::Mat& image)
{
    cv::Mat rgb;
    cv::cvtColor(image, rgb, cv::COLOR_BGR2RGB);
    // Converting to float before the resize keeps the interpolated fractions. The aspect ratio is
    // not kept, so answers have to be scaled by width and height separately.
    rgb.convertTo(rgb, CV_32FC3, 1.0 / 255.0);
    cv::resize(rgb, rgb, cv::Size(32, 32), 0, 0, cv::INTER_LINEAR);
    std::vector<float> buffer(3 * 32 * 32);
    im_preprocess_op::_permute(rgb, buffer.data());
    return buffer;
}

template <typename Slot, typename Model>
bool store(std::shared_ptr<Slot>& slot, Model* model)
{
    // A model of another class leaves the slot as it was and stays with the caller. On success the
    // slot owns the model and lets go of the one it held.
    auto* typed = dynamic_cast<Slot*>(model);
    if (!typed)
        return false;
    slot.reset(typed);
    return true;
}

}  // namespace

PagemindImageProcess::PagemindImageProcess()
{
    magic_color_models.max_load_factor(1.0f);
}

PagemindImageProcess::~PagemindImageProcess()
{
    IMAGE_LOG("[INFO]", "~PagemindImageProcess") << "PagemindImageProcess()" << std::endl;
    // This is the reverse of the declaration order, so the same order in which the members would
    // go by themselves; the map of plain models follows after the body.
    background_ort.reset();
    corner_ort.reset();
    contour_ort.reset();
    magic_color_ort.reset();
    corner_model.reset();
    contour_model.reset();
}

// True means the processor has taken over the pointer, false that it still belongs to the caller.
// The name chooses the slot, and a dynamic_cast then confirms the class.
bool PagemindImageProcess::setModel(PagemindModel* model)
{
    if (!model) {
        IMAGE_LOG("[WARNING]", "setModel") << "model is null!" << std::endl;
        return false;
    }
    const std::string name = model->ModelName();
    bool taken = false;
    bool runtime = false;
    if (name == Vision::Names::magic_color) {
        if (auto* typed = dynamic_cast<Enhance::MagicColor*>(model)) {
            // A duplicate is deleted and still reported as taken, so the caller must not touch the
            // pointer after true. In the other slots a later model replaces the earlier one.
            if (magic_color_models.count(name))
                delete typed;  // the first one stays
            else
                magic_color_models.emplace(name, std::shared_ptr<Enhance::MagicColor>(typed));
            taken = true;
        }
    } else if (name == Vision::Names::magic_color_ort) {
        taken = runtime = store(magic_color_ort, model);
    } else if (name == Vision::Names::dewarp_contour) {
        taken = store(contour_model, model);
    } else if (name == Vision::Names::dewarp_corner) {
        taken = store(corner_model, model);
    } else if (name == Vision::Names::dewarp_contour_ort) {
        taken = runtime = store(contour_ort, model);
    } else if (name == Vision::Names::dewarp_corner_ort) {
        taken = runtime = store(corner_ort, model);
    } else if (name == Vision::Names::background_generate_ort) {
        taken = runtime = store(background_ort, model);
    }
    if (!taken) {
        IMAGE_LOG("[WARNING]", "setModel") << "this model is not belong image enhance wrapper! {}" << name << std::endl;
        return false;
    }
    // All three corrections share this mode, and nothing here sets it back to 1: one runtime model
    // for dewarping also moves magic colour and background to the network path.
    if (runtime)
        runtime_mode = 2;
    return true;
}

// Magic colour.

int32_t PagemindImageProcess::magic_color(int64_t image, cv::Mat* output)
{
    // Either kind of model passes here; the mode decides further down whether the one present can
    // be used.
    if (!magic_color_models.count(Vision::Names::magic_color) && !magic_color_ort)
        return -3;
    const auto start = std::chrono::system_clock::now();
    const cv::Mat page = Vision::Detection::ToThreeChannels(data_manager ? data_manager->getData(image) : cv::Mat());
    if (page.empty())
        return -40;
    if (runtime_mode == 2) {
        // Only the network runs; a processor that holds the plain model alone cannot.
        if (!magic_color_ort)
            return -3;
        if (!infer_magic_color_ort(page, output))
            return -1;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now() - start);
    IMAGE_LOG("[INFO]", "magic_color") << "image enhance cost time: " << double(elapsed.count()) / 1000000.0 << " s"
                                       << std::endl;
    return 0;
}

int32_t PagemindImageProcess::magic_color(cv::Mat& image, cv::Mat* output)
{
    // The matrix is registered first so that both forms share one path; data_manager must
    // therefore be set.
    return magic_color(data_manager->prepareData(image), output);
}

bool PagemindImageProcess::infer_magic_color_ort(const cv::Mat& image, cv::Mat* output)
{
    cv::Mat copy = image.clone();
    const int32_t rows = image.rows, cols = image.cols;
    // A long side of 1500 stays as it is, while 1501 is shrunk to 1500.
    const bool shrunk = std::max(rows, cols) >= 1501;
    if (shrunk)
        im_preprocess_op::_resize_image(copy, 1500, cols >= rows);
    // The means and divisors are applied by channel index after this swap, so they stand in red,
    // green, blue order.
    cv::cvtColor(copy, copy, cv::COLOR_BGR2RGB);
    const int32_t patch_height = magic_color_input_shape[2], patch_width = magic_color_input_shape[3];
    const size_t patch_values = 3 * size_t(patch_height) * size_t(patch_width);
    const std::vector<int64_t> shape(magic_color_input_shape.begin(), magic_color_input_shape.end());
    std::vector<cv::Mat> patches;
    // The 8 must match the one given to _patches_to_image. A 1500 × 1000 page in patches of 256
    // with a step of 224 gives 7 columns and 5 rows, 35 runs in all.
    im_preprocess_op::_image_to_patches(patches, copy, patch_height, patch_width, 8);
    std::vector<cv::Mat> answers;
    for (cv::Mat& patch : patches) {
        im_preprocess_op::_normalize(patch, magic_color_divisors, magic_color_means, true);
        std::vector<cv::Mat> channels;
        // The patch is planar after this although its header still says interleaved, so reading it
        // in memory order yields the tensor's layout. The patches have their own memory, so `copy`
        // is not changed.
        im_preprocess_op::_hwc_to_chw(patch, channels, patch_height * patch_width);
        std::vector<float> values = im_preprocess_op::_mat_to_vector(patch);
        std::vector<Ort::Value> outputs;
        OutputValues answer;
        // Leaving at the first short answer keeps `output` untouched, since it is assigned at the
        // very end.
        if (!runOnBuffer(*magic_color_ort, values, shape, 0, patch_values, outputs, answer))
            return false;
        // The check for 3 × height × width values has passed, so the matrix built from these is
        // not empty.
        const std::vector<float> planar(answer.data, answer.data + answer.count);
        answers.push_back(im_postprocess_op::_vector_to_chw_mat(planar, patch_height, patch_width));
    }
    cv::Mat canvas(copy.size(), CV_32FC3, cv::Scalar::all(0));
    // The answers are not denormalised: they are joined as they are and multiplied by 255, so 1.0
    // becomes full brightness. The canvas is 8-bit from here on.
    im_preprocess_op::_patches_to_image(answers, canvas, copy.rows, copy.cols, 3, 8);
    cv::cvtColor(canvas, canvas, cv::COLOR_RGB2BGR);
    if (shrunk)
        cv::resize(canvas, canvas, cv::Size(cols, rows), 0, 0, cv::INTER_LINEAR);
    *output = canvas.clone();
    return true;
}

// Background generation.

BackgroundStrip backgroundStrip(int32_t rows, int32_t cols)
{
    // The scale fits the page into 32 × 320. A page of 100 rows and 600 columns gets min(0.32,
    // 0.533) = 0.32, hence a width of 192 and 64 columns of padding on either side.
    const float s = std::min(32.0f / float(rows), 320.0f / float(cols));
    BackgroundStrip strip;
    // The scaled height is at most 32, so rounding and the lower bound make it exactly 32.
    strip.target_height = std::max(32 * int32_t(std::round(float(rows) * s / 32.0f)), 32);
    // Rounding to a multiple of 32 can change the aspect ratio: a page of 3508 rows and 2480
    // columns scales to about 22.6 columns, becomes 32 wide and gets 144 on either side.
    strip.target_width = std::max(32 * int32_t(std::round(float(cols) * s / 32.0f)), 32);
    strip.left = (320 - strip.target_width) / 2;
    strip.right = 320 - strip.target_width - strip.left;
    return strip;
}

int32_t PagemindImageProcess::background_generate(int64_t image, cv::Mat* output)
{
    // The model is tested before the handle is resolved, so -3 wins over -40.
    if (!background_ort)
        return -3;
    return background_generate(data_manager ? data_manager->getData(image) : cv::Mat(), output);
}

int32_t PagemindImageProcess::background_generate(const cv::Mat& image, cv::Mat* output)
{
    const cv::Mat copy = Vision::Detection::ToThreeChannels(image.clone());
    if (copy.empty())
        return -40;
    if (runtime_mode == 2) {
        // The mode may have been set by a model of another correction, and this form can be called
        // directly, so the slot is tested again.
        if (!background_ort)
            return -3;
        if (!infer_background_generate_ort(copy, output))
            return -1;
    }
    return 0;
}

bool PagemindImageProcess::infer_background_generate_ort(const cv::Mat& image, cv::Mat* output)
{
    // With these values 0..1 becomes -1..1; the same arrays undo it on the answer.
    const float means[3] = {0.5f, 0.5f, 0.5f}, divisors[3] = {0.5f, 0.5f, 0.5f};
    cv::Mat floats;
    image.convertTo(floats, CV_32FC3);
    floats *= 1.0f / 255.0f;
    for (int k = 0; k < 3; ++k)
        floats.forEach<cv::Vec3f>([&](cv::Vec3f& pixel, const int*) { pixel[k] = (pixel[k] - means[k]) / divisors[k]; });
    const BackgroundStrip strip = backgroundStrip(image.rows, image.cols);
    cv::resize(floats, floats, cv::Size(strip.target_width, strip.target_height), 0, 0, cv::INTER_LINEAR);
    cv::Mat padded;
    // The reflection goes back and forth as often as needed, so even a strip 32 wide can fill 144
    // columns on either side. The bottom border is 0, as the strip is 32 high.
    cv::copyMakeBorder(floats, padded, 0, 32 - strip.target_height, strip.left, strip.right, cv::BORDER_REFLECT);
    cv::Mat canvas(32, 320, CV_32FC3, cv::Scalar::all(0.5));
    padded.copyTo(canvas);
    std::vector<float> buffer(3 * 32 * 320);
    im_preprocess_op::_permute(canvas, buffer.data());

    // The fourth output, as three planes of at least the strip's size.
    std::vector<Ort::Value> outputs;
    OutputValues answer;
    // The minimum is 0 because the size needed depends on the answer's own dimensions. They are
    // checked first, and the count is then compared with their product.
    if (!runOnBuffer(*background_ort, buffer, {1, 3, 32, 320}, 3, 0, outputs, answer) || answer.dims.size() != 4
        || answer.dims[1] != 3 || answer.dims[2] < 32 || answer.dims[3] < 320
        || answer.count < size_t(answer.dims[1] * answer.dims[2] * answer.dims[3]))
        return false;
    const int d1 = int(answer.dims[1]), d2 = int(answer.dims[2]), d3 = int(answer.dims[3]);
    std::vector<cv::Mat> planes;
    // The planes are headers over the answer's memory; merge copies them into a matrix of its own.
    for (int c = 0; c < d1; ++c)
        planes.emplace_back(d2, d3, CV_32F, const_cast<float*>(answer.data) + size_t(c) * size_t(d2) * size_t(d3));
    cv::Mat merged;
    cv::merge(planes, merged);
    cv::Mat result(d2, d3, CV_32FC3);
    const float inverse = 1.0f / 255.0f;
    for (int y = 0; y < d2; ++y)
        for (int x = 0; x < d3; ++x)
            for (int c = 0; c < 3; ++c)
                result.at<cv::Vec3f>(y, x)[c] = (merged.at<cv::Vec3f>(y, x)[c] * divisors[c] + means[c]) / inverse;
    // The padding is cut off before scaling, or the mirrored columns would be stretched into the
    // page. A larger answer is read from its top left.
    const cv::Mat region = result(cv::Rect(strip.left, 0, strip.target_width, strip.target_height));
    cv::Mat resized;
    cv::resize(region, resized, cv::Size(image.cols, image.rows), 0, 0, cv::INTER_CUBIC);
    // Cubic interpolation can overshoot 0..255; the conversion rounds and saturates.
    resized.convertTo(*output, CV_8U);
    return true;
}

// Dewarping.

int32_t PagemindImageProcess::dewarp(int64_t image, pm_dewarp* record)
{
    // In mode 1 one of the two plain models is enough to pass, while mode 2 needs both networks.
    // The test also applies to straightening, which runs no network.
    if ((runtime_mode == 1 && !contour_model && !corner_model) || (runtime_mode == 2 && (!contour_ort || !corner_ort)))
        return -3;
    if (!record)
        return -2;
    const cv::Mat page = data_manager ? data_manager->getData(image) : cv::Mat();
    // The points are x, y pairs in the order top-left, top-right, bottom-left, bottom-right. The
    // test below thus compares the x of the two bottom corners and the y of the two left ones.
    const int32_t* p = record->points;
    // x3 == x4 or y1 == y3 (a record of zeros among them) asks for the corners.
    if (p[4] == p[6] || p[1] == p[5])
        return findCorners(page, record);
    return straighten(page, record);
}

int32_t PagemindImageProcess::dewarp(cv::Mat& image, pm_dewarp* record)
{
    return dewarp(data_manager->prepareData(image), record);
}

void PagemindImageProcess::infer_dewarp_contour_ort(const cv::Mat& image, std::vector<float>& corners)
{
    if (image.empty())
        return;
    std::vector<float> buffer = thumbnail(image);
    std::vector<Ort::Value> outputs;
    OutputValues answer;
    // A failed run adds nothing to `corners`, which findCorners notices by the size not being 8.
    if (!runOnBuffer(*contour_ort, buffer, {1, 3, 32, 32}, 0, 8, outputs, answer))
        return;
    // The answers are fractions of the page, x and y in turn: 0.1 at an even index on a page 1000
    // wide is column 100.
    const float sides[2] = {float(image.cols), float(image.rows)};
    for (size_t i = 0; i < 8; ++i)
        corners.push_back(answer.data[i] * sides[i % 2]);
}

// Closes in on a corner: the network points at it in the window, a slightly smaller window is cut
// around that point, and this repeats until a side is below 33 pixels. False means no corner was
// recognised. corner_window_ratio must stay below 1, or the window would not shrink and the loop
// not end.
bool PagemindImageProcess::infer_dewarp_corner_ort(const cv::Mat& window, int32_t& x, int32_t& y)
{
    cv::Mat w = window.clone();
    float ax = 0, ay = 0, px = 0, py = 0;
    std::vector<double> hx, hy;
    for (;;) {
        if (w.rows < 33 || w.cols < 33) {
            x = int32_t(std::round(px + ax));
            y = int32_t(std::round(py + ay));
            return true;
        }
        std::vector<float> buffer = thumbnail(w);
        std::vector<Ort::Value> outputs;
        OutputValues answer;
        // An exception keeps a failed run apart from false, for which findCorners falls back to
        // the page's own corner.
        if (!runOnBuffer(*corner_ort, buffer, {1, 3, 32, 32}, 0, 2, outputs, answer))
            throw std::length_error("the corner network answers fewer than two values");
        const float u = answer.data[0], v = answer.data[1];
        // Answers that scatter over the first five steps mean the network sees no corner.
        if (hx.size() <= 4) {
            hx.push_back(u);
            hy.push_back(v);
            // One answer alone has deviation 0 and passes. If u goes from 0.2 to 0.8 while v
            // stays, the deviations are 0.3 and 0, their mean 0.15 exceeds 0.1 and the search
            // stops.
            if ((calculateStandardDeviation(hx) + calculateStandardDeviation(hy)) / 2 > 0.1)
                return false;
        }
        px = u * float(w.cols);
        py = v * float(w.rows);
        const float fw = corner_window_ratio * float(w.cols), fh = corner_window_ratio * float(w.rows);
        const double hw = double(fw) * 0.5, hh = double(fh) * 0.5;
        const int32_t tpx = int32_t(px), tpy = int32_t(py);
        // The smaller window is centred on the point but pushed back inside the old one. For 200
        // columns it is 198 wide: a point at 150 gives min(249, 200) - 198 = 2, a point at 20
        // gives max(0, 20 - 99) = 0.
        const int32_t column = tpx > w.cols / 2 ? std::min(tpx + int32_t(std::round(hw)), w.cols) - int32_t(std::round(fw))
                                                : std::max(0, tpx - int32_t(hw));
        const int32_t row = tpy > w.rows / 2 ? std::min(tpy + int32_t(hh), w.rows) - int32_t(fh)
                                             : std::max(0, tpy - int32_t(hh));
        w = w(cv::Rect(column, row, int32_t(fw), int32_t(fh))).clone();
        // The offsets add up, so they hold the origin of the current window in the coordinates of
        // the first.
        ax += float(column);
        ay += float(row);
    }
}

int32_t PagemindImageProcess::findCorners(const cv::Mat& fetched, pm_dewarp* record)
{
    const cv::Mat page = Vision::Detection::ToThreeChannels(fetched);
    if (page.empty())
        return -40;
    if (runtime_mode == 1)
        return -1;
    std::vector<float> c;
    infer_dewarp_contour_ort(page, c);
    if (c.size() != 8)
        return -1;
    const int32_t rows = page.rows, cols = page.cols;
    // The contour answer runs top-left, top-right, bottom-right, bottom-left. These four values
    // are the midpoints of the edges, where neighbouring windows meet.
    const float mt = (c[0] + c[2]) / 2, mb = (c[4] + c[6]) / 2;  // top and bottom edges
    const float ml = (c[1] + c[7]) / 2, mr = (c[3] + c[5]) / 2;  // left and right edges
    const auto t = [](float v) { return int32_t(v); };
    // A window reaches as far beyond its corner as the edge midpoint lies on the other side,
    // clipped to the page. With top corners at x 100 and 900 on a page 1000 wide, the midpoint is
    // 500 and the windows span 0 to 500 and 500 to 999.
    const cv::Rect windows[4] = {
        cv::Rect(cv::Point(std::max(0, t(2 * c[0] - mt)), std::max(0, t(2 * c[1] - ml))), cv::Point(t(mt), t(ml))),
        cv::Rect(cv::Point(t(mt), std::max(0, t(2 * c[3] - mr))),
                 cv::Point(std::min(t(c[2] + (c[2] - c[0]) / 2), cols - 1), t(mr))),
        cv::Rect(cv::Point(t(mb), t(mr)), cv::Point(std::min(t(c[4] + (c[4] - c[6]) / 2), cols - 1),
                                                    std::min(t(c[5] + (c[5] - c[3]) / 2), rows - 1))),
        cv::Rect(cv::Point(std::max(0, t(2 * c[6] - mb)), t(ml)),
                 cv::Point(t(mb), std::min(t(c[7] + (c[7] - c[1]) / 2), rows - 1))),
    };
    std::vector<cv::Mat> cuts;
    for (const cv::Rect& window : windows) {
        // Corners that coincide leave a window without area, which could not be scaled to a
        // thumbnail.
        if (window.width < 1 || window.height < 1)
            return -1;
        cuts.push_back(page(window).clone());
    }
    // The page's own corners are the defaults and stay wherever the corner network recognises
    // nothing.
    cv::Point corners[4] = {{0, 0}, {cols, 0}, {cols, rows}, {0, rows}};  // TL, TR, BR, BL
    for (size_t i = 0; i < 4; ++i) {
        int32_t x = 0, y = 0;
        try {
            if (infer_dewarp_corner_ort(cuts[i], x, y))
                corners[i] = cv::Point(x + windows[i].x, y + windows[i].y);
        } catch (const std::length_error&) {
            return -1;  // an answer too small to read: nothing is written
        }
    }
    const cv::Point order[4] = {corners[0], corners[1], corners[3], corners[2]};  // the record's: TL, TR, BL, BR
    for (size_t i = 0; i < 4; ++i) {
        record->points[i * 2] = order[i].x;
        record->points[i * 2 + 1] = order[i].y;
    }
    // This call answers with corners alone, so the record describes no image.
    record->image = pm_image{nullptr, 0, 0, 0};
    return 0;
}

int32_t PagemindImageProcess::straighten(const cv::Mat& page, pm_dewarp* record)
{
    if (page.empty())
        return -40;
    const int32_t* p = record->points;
    // The record stores bottom-left before bottom-right, while the transformation walks round the
    // outline; without the swap the quadrilateral would cross itself.
    const std::vector<cv::Point> corners = {{p[0], p[1]}, {p[2], p[3]}, {p[6], p[7]}, {p[4], p[5]}};
    const cv::Mat straight = perspective_transformation(page, corners);
    // An empty result comes, for example, from corners less than a pixel apart; the image fields
    // are cleared so that no earlier picture is taken for the answer.
    if (straight.empty()) {
        record->image.data = nullptr;
        record->image.width = record->image.height = 0;
        return -4;
    }
    copyOutImage(straight, &record->image);
    return 0;
}

cv::Mat perspective_transformation(const cv::Mat& image, const std::vector<cv::Point>& points)
{
    if (points.size() < 4)
        return {};
    const auto length = [](const cv::Point& a, const cv::Point& b) {
        const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
        return float(std::sqrt(dx * dx + dy * dy));
    };
    const float top = length(points[0], points[1]), bottom = length(points[3], points[2]);
    const float left = length(points[0], points[3]), right = length(points[1], points[2]);
    // Taking the shorter edges avoids enlarging: a top of 400, bottom of 380, left of 600 and
    // right of 590 give 380 × 590.
    const float w = std::min(top, bottom), h = std::min(left, right);
    // Below one pixel there is nothing to draw (and a size of zero would mean the source's).
    if (int32_t(w) < 1 || int32_t(h) < 1)
        return {};
    const cv::Point2f source[4] = {points[0], points[1], points[2], points[3]};
    // The corners map to pixel positions counted from 0, hence the - 1.
    const cv::Point2f target[4] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}};
    const cv::Mat transform = cv::getPerspectiveTransform(source, target, cv::DECOMP_LU);
    cv::Mat out;
    // The matrix maps source to target and warpPerspective inverts it itself. Parts of the
    // quadrilateral outside the page come out black.
    cv::warpPerspective(image, out, transform, cv::Size(int32_t(w), int32_t(h)), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                        cv::Scalar::all(0));
    return out;
}

double calculateMean(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    // `values` must not be empty, as the sum is divided by their number; the deviation below
    // returns before calling this for fewer than two.
    return sum / double(values.size());
}

double calculateStandardDeviation(const std::vector<double>& values)
{
    if (values.size() < 2)
        return 0;
    const double mean = calculateMean(values);
    double squares = 0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    // The divisor is the full count, not one less: 0.2 and 0.8 give the square root of 0.18 / 2,
    // which is 0.3.
    return std::sqrt(squares / double(values.size()));
}

}  // namespace Pagemind::ImageProcess
