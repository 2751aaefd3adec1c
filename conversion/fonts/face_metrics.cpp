/*
 * Turns overlapping ranges of code points into sorted, disjoint runs and answers lookups on them
 * by binary search. The constructor resolves overlaps once, so find needs no notion of priority;
 * at and count rest on find. set edits the runs in place and must keep them sorted and disjoint,
 * and size_ in step, because each search relies on that order.
 */
#include "conversion/fonts/face_metrics.h"

#include <algorithm>
#include <numeric>
#include <queue>
#include <stdexcept>

namespace nimbra::base {

FaceMetrics::FaceMetrics(const std::vector<Run>& listed)
{
    // A sweep over the runs' edges: between two edges the earliest listed run that covers the
    // stretch gives it its advances.
    std::vector<size_t> by_first;
    std::vector<uint64_t> edges;
    for (size_t i = 0; i < listed.size(); ++i) {
        if (listed[i].last < listed[i].first)
            continue;
        by_first.push_back(i);
        edges.push_back(listed[i].first);
        // The end is kept in 64 bits because a run may end at UINT32_MAX, where adding one in 32
        // bits would wrap to 0.
        edges.push_back((uint64_t)listed[i].last + 1);
    }
    std::stable_sort(by_first.begin(), by_first.end(),
                     [&listed](size_t a, size_t b) { return listed[a].first < listed[b].first; });
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::priority_queue<size_t, std::vector<size_t>, std::greater<>> covering;  // earliest listed on top
    size_t next = 0;
    size_t last_source = 0;
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const uint64_t from = edges[e];
        while (next < by_first.size() && listed[by_first[next]].first == from)
            covering.push(by_first[next++]);
        // Only an expired run on top is dropped. One lying deeper may stay, since it is tested
        // here before it could become the source.
        while (!covering.empty() && (uint64_t)listed[covering.top()].last < from)
            covering.pop();
        if (covering.empty())
            continue;
        const size_t source = covering.top();
        const uint32_t to = (uint32_t)(edges[e + 1] - 1);
        // Pieces of one listed run are joined again. With A 10-20 listed before B 15-30 the edges
        // are 10, 15, 21, 31: A gives 10-14 and 15-20, which merge into 10-20, and B gives 21-30.
        if (!runs_.empty() && last_source == source && (uint64_t)runs_.back().last + 1 == from)
            runs_.back().last = to;
        else
            runs_.push_back({(uint32_t)from, to, listed[source].metrics});
        last_source = source;
    }
    runs_.shrink_to_fit();
    size_ = std::accumulate(runs_.begin(), runs_.end(), size_t(0),
                            [](size_t sum, const Run& run) { return sum + (run.last - run.first) + 1; });
}

const CharMetrics* FaceMetrics::find(uint32_t code) const
{
    // The first run that ends at or after the code point holds it, if any does.
    auto run = std::partition_point(runs_.begin(), runs_.end(), [code](const Run& r) { return r.last < code; });
    return run != runs_.end() && run->first <= code ? &run->metrics : nullptr;
}

const CharMetrics& FaceMetrics::at(uint32_t code) const
{
    if (const CharMetrics* metrics = find(code))
        return *metrics;
    throw std::out_of_range("no advances for the code point");
}

void FaceMetrics::set(uint32_t code, const CharMetrics& metrics)
{
    auto run = std::partition_point(runs_.begin(), runs_.end(), [code](const Run& r) { return r.last < code; });
    if (run == runs_.end() || run->first > code) {
        // The new run goes before the first run that ends at or after the code point, which keeps
        // the order; it is not merged with neighbours.
        runs_.insert(run, {code, code, metrics});
        ++size_;
        return;
    }
    // Split the run that holds the code point around it.
    Run before = *run, after = *run;
    std::vector<Run> pieces;
    if (code > before.first) {
        before.last = code - 1;
        pieces.push_back(before);
    }
    pieces.push_back({code, code, metrics});
    if (code < after.last) {
        after.first = code + 1;
        pieces.push_back(after);
    }
    // The pieces cover exactly the code points of the erased run, so size_ stays as it is.
    run = runs_.erase(run);
    runs_.insert(run, pieces.begin(), pieces.end());
}

}  // namespace nimbra::base
