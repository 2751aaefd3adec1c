/*
 * Performs greedy suppression on raw box and score arrays. Compute checks the shapes, NMSForBatch
 * steps through the images, NMSForEachSample through the classes of one image, and FastNMS selects
 * boxes within one class; WriteDetections then flattens the outcome. Boxes are laid out by image,
 * box and corner, scores by image, class and box. Box indices count within their image until
 * WriteDetections makes them count across the batch.
 */
#include "Vision/Detection/MultiClassNms.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "Common/SDKInterfaces/PMLogger.h"

namespace Pagemind::Detection {

// A score equal to the threshold is left out. The stable sort keeps equal scores in index order,
// which makes the result repeatable, and a negative top_k means no limit. Matches are appended, so
// `sorted` should arrive empty.
void GetMaxScoreIndex(const float* scores, int32_t count, float threshold, int32_t top_k,
                      std::vector<Candidate>& sorted)
{
    for (int32_t i = 0; i < count; ++i)
        if (scores[i] > threshold)
            sorted.emplace_back(scores[i], i);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Candidate& a, const Candidate& b) { return a.first > b.first; });
    if (top_k >= 0 && size_t(top_k) < sorted.size())
        sorted.resize(size_t(top_k));
}

// An inverted box has area 0. Without normalization the corners are pixels that both belong to the
// box, hence the added 1: corners 0, 0, 9, 9 cover 10 by 10, or 100.
float BBoxArea(const float* box, bool normalized)
{
    if (box[2] < box[0] || box[3] < box[1])
        return 0;
    const float w = box[2] - box[0], h = box[3] - box[1];
    return normalized ? w * h : (w + 1) * (h + 1);
}

float JaccardOverlap(const float* a, const float* b, bool normalized)
{
    // Separate boxes have to leave here, because two negative extents would multiply to a positive
    // intersection below.
    if (b[0] > a[2] || b[2] < a[0] || b[1] > a[3] || b[3] < a[1])
        return 0;
    const float n = normalized ? 0.0f : 1.0f;
    // For pixel boxes 0, 0, 9, 9 and 5, 0, 14, 9 the intersection is 5 * 10 = 50, and the overlap
    // is 50 / (100 + 100 - 50), about 0.33.
    const float intersection = (std::min(a[2], b[2]) - std::max(a[0], b[0]) + n) * (std::min(a[3], b[3]) - std::max(a[1], b[1]) + n);
    return intersection / (BBoxArea(a, normalized) + BBoxArea(b, normalized) - intersection);
}

void PaddleMultiClassNMS::FastNMS(const float* boxes, const float* scores, int32_t num_boxes,
                                  std::vector<int32_t>& keep) const
{
    std::vector<Candidate> candidates;
    GetMaxScoreIndex(scores, num_boxes, score_threshold, int32_t(nms_top_k), candidates);
    // A local copy, because the decay below lowers it during the run; the next class starts again
    // from nms_threshold.
    float threshold = nms_threshold;
    // Candidates come best first, so each one is compared only with boxes that were kept before
    // it. Anything already in `keep` would take part too, so callers pass it empty.
    for (const auto& [score, index] : candidates) {
        bool survives = true;
        for (int32_t kept : keep) {
            if (JaccardOverlap(boxes + size_t(kept) * 4, boxes + size_t(index) * 4, normalized) > threshold) {
                survives = false;
                break;
            }
        }
        if (survives) {
            keep.push_back(index);
            // With nms_eta 0.9 a threshold of 0.7 falls to 0.63, 0.567, 0.51 and 0.459 as boxes
            // are kept, and then stays, being no longer above 0.5.
            if (nms_eta < 1 && threshold > 0.5f)
                threshold *= nms_eta;
        }
    }
}

int32_t PaddleMultiClassNMS::NMSForEachSample(const float* boxes, const float* scores, int32_t num_boxes,
                                              int32_t num_classes, ClassIndices& indices) const
{
    int32_t count = 0;
    for (int32_t c = 0; c < num_classes; ++c) {
        if (c == background_label)
            continue;
        auto& keep = indices[c];
        FastNMS(boxes, scores + size_t(c) * num_boxes, num_boxes, keep);
        count += int32_t(keep.size());
    }
    // This cap covers all classes of the image together, whereas nms_top_k limits the candidates
    // of each class beforehand. A negative value means no cap.
    if (keep_top_k >= 0 && count > keep_top_k) {
        std::vector<std::pair<float, std::pair<int32_t, int32_t>>> detections;
        for (const auto& [c, list] : indices)
            for (int32_t index : list)
                detections.push_back({scores[size_t(c) * num_boxes + index], {c, index}});
        // The list was built in ascending class order, so on equal scores the lower class is
        // preferred at the cut.
        std::stable_sort(detections.begin(), detections.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        detections.resize(size_t(keep_top_k));
        // Rebuilding the map keeps each class list best first and leaves out classes that lost all
        // their boxes.
        ClassIndices kept;
        for (const auto& detection : detections)
            kept[detection.second.first].push_back(detection.second.second);
        indices = std::move(kept);
        count = int32_t(keep_top_k);
    }
    return count;
}

void PaddleMultiClassNMS::Compute(const float* boxes, const float* scores, const std::vector<int64_t>& boxes_dims,
                                  const std::vector<int64_t>& scores_dims)
{
    const auto log = [](const std::string& message) {
        PMLogger(false, "[ERROR]") << "Pagemind/Vision/Detection/MultiClassNms" << "(" << __LINE__ << ")::"
                                   << "Compute" << "\t" << message << std::endl;
    };
    if (scores_dims.size() != 3) {
        log("Require rank of input scores be 3, but now it's " + std::to_string(scores_dims.size()) + ".");
        return;
    }
    if (boxes_dims.size() != 3 || boxes_dims[2] != 4) {
        log("Require the 3-dimension of input boxes be 4, but now it's " +
            std::to_string(boxes_dims.size() == 3 ? boxes_dims[2] : 0) + ".");
        return;
    }
    const int64_t batch = scores_dims[0], num_boxes = boxes_dims[1], num_classes = scores_dims[1];
    kept_counts.assign(size_t(std::max<int64_t>(batch, 0)), 0);
    if (batch <= 0)
        return;
    std::vector<ClassIndices> maps;
    const int64_t total = NMSForBatch(boxes, scores, batch, num_boxes, num_classes, kept_counts.data(), maps);
    if (total == 0)
        return;
    kept_boxes.assign(size_t(total) * 6, 0);
    kept_indices.assign(size_t(total), 0);
    WriteDetections(maps, boxes, scores, num_boxes, num_classes, kept_boxes.data(), kept_indices.data());
}

int64_t PaddleMultiClassNMS::NMSForBatch(const float* boxes, const float* scores, int64_t batch, int64_t num_boxes,
                                         int64_t num_classes, int32_t* counts, std::vector<ClassIndices>& maps) const
{
    maps.assign(size_t(std::max<int64_t>(batch, 0)), ClassIndices());
    int64_t total = 0;
    for (int64_t i = 0; i < batch; ++i) {
        // With 100 boxes and 3 classes, image 1 starts at float 400 of the boxes and at float 300
        // of the scores.
        counts[i] = NMSForEachSample(boxes + size_t(i * num_boxes * 4), scores + size_t(i * num_classes * num_boxes),
                                     int32_t(num_boxes), int32_t(num_classes), maps[size_t(i)]);
        total += counts[i];
    }
    return total;
}

void PaddleMultiClassNMS::WriteDetections(const std::vector<ClassIndices>& maps, const float* boxes,
                                          const float* scores, int64_t num_boxes, int64_t num_classes, float* rows,
                                          int32_t* indices)
{
    // `k` runs on across images, so rows are ordered by image, then class, then falling score, and
    // the counts per image tell where each image's rows begin. The caller provides room for six
    // floats and one index per kept detection.
    size_t k = 0;
    for (size_t i = 0; i < maps.size(); ++i) {
        const int64_t image = int64_t(i);
        for (const auto& [c, list] : maps[i]) {
            for (int32_t index : list) {
                const float* box = boxes + size_t((image * num_boxes + index) * 4);
                float* row = rows + k * 6;
                row[0] = float(c);
                // For image 1, class 2, box 7, with 3 classes and 100 boxes, the score is at (1 *
                // 3 + 2) * 100 + 7 = 507 and the written index is 107.
                row[1] = scores[size_t((image * num_classes + c) * num_boxes + index)];
                std::copy(box, box + 4, row + 2);
                indices[k++] = int32_t(image * num_boxes + index);
            }
        }
    }
}

}  // namespace Pagemind::Detection
