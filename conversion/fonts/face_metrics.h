#pragma once

// The advances of a face by code point, held as sorted runs of code points that share their
// advances: a range of the metrics database stays one entry however many code points it spans,
// and a lookup is a binary search.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nimbra::base {

// Advances of one code point at the face's font size.
struct CharMetrics {
    float horz = 0;
    float vert = 0;
    bool fullwidth = false;
};

class FaceMetrics {
public:
    // Code points first to last, both included, with the same advances.
    struct Run {
        uint32_t first = 0;
        uint32_t last = 0;
        CharMetrics metrics;
    };

    FaceMetrics() = default;
    // Takes runs in any order; where runs overlap, the one listed earlier gives a code point its
    // advances. Runs whose last comes before their first are left out.
    explicit FaceMetrics(const std::vector<Run>& listed);

    const CharMetrics* find(uint32_t code) const;
    // Throws std::out_of_range for a code point without advances.
    const CharMetrics& at(uint32_t code) const;
    size_t count(uint32_t code) const { return find(code) ? 1 : 0; }
    // The number of code points with advances.
    size_t size() const { return size_; }
    bool empty() const { return runs_.empty(); }
    // Gives one code point its advances, replacing any it had.
    void set(uint32_t code, const CharMetrics& metrics);

    const std::vector<Run>& runs() const { return runs_; }

private:
    std::vector<Run> runs_;  // sorted, disjoint
    size_t size_ = 0;
};

}  // namespace nimbra::base
