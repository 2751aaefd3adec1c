#pragma once

// Multi-class non-maximum suppression: per class the best boxes that overlap no better kept box
// too much, then at most keep_top_k detections an image. One implementation serves the in-library
// object and the kernel of the network operator "MultiClassNMS".

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Pagemind::Detection {

struct NmsParameters {
    int64_t background_label = -1;
    int64_t keep_top_k = -1;
    float nms_eta = 1.0f;
    float nms_threshold = 0.7f;
    int64_t nms_top_k = -1;
    bool normalized = true;
    float score_threshold = 0.0f;
};

using Candidate = std::pair<float, int32_t>;
using ClassIndices = std::map<int32_t, std::vector<int32_t>>;

void GetMaxScoreIndex(const float* scores, int32_t count, float threshold, int32_t top_k,
                      std::vector<Candidate>& sorted);
float BBoxArea(const float* box, bool normalized);
float JaccardOverlap(const float* box1, const float* box2, bool normalized);

class PaddleMultiClassNMS : public NmsParameters {
public:
    void FastNMS(const float* boxes, const float* scores, int32_t num_boxes, std::vector<int32_t>& keep) const;
    int32_t NMSForEachSample(const float* boxes, const float* scores, int32_t num_boxes, int32_t num_classes,
                             ClassIndices& indices) const;
    void Compute(const float* boxes, const float* scores, const std::vector<int64_t>& boxes_dims,
                 const std::vector<int64_t>& scores_dims);

    // Every image of a batch: its count into `counts`, its classes into `maps`; the total kept.
    int64_t NMSForBatch(const float* boxes, const float* scores, int64_t batch, int64_t num_boxes, int64_t num_classes,
                        int32_t* counts, std::vector<ClassIndices>& maps) const;
    // The kept detections as rows (class, score, x1, y1, x2, y2) and their box indices.
    static void WriteDetections(const std::vector<ClassIndices>& maps, const float* boxes, const float* scores,
                                int64_t num_boxes, int64_t num_classes, float* rows, int32_t* indices);

    std::vector<int32_t> kept_counts;
    std::vector<int32_t> kept_indices;
    std::vector<float> kept_boxes;
};

}  // namespace Pagemind::Detection
