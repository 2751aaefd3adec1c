// Prints the rate of batch list-marker detection on generated lines against the 100,000 lines/s
// target; exits 1 when a run falls short.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "conversion/utils/nim_list_utils.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> makeLines(size_t count)
{
    static const char* markers[] = {"%d. ", "(%d) ", "%d) ", "1.%d.2 ", "• ", "- ", "①", "（%d）", "三、", "iv. ",
                                    "b) ", "A. ", "First: ", "イ. ", "나. ", "б) ", "%d．"};
    static const char* prose[] = {"The committee reviewed the annual figures before the meeting",
                                  "1999 was the year the bridge opened to traffic",
                                  "Measurements of 12 kg and 2.4 GHz were recorded on site",
                                  "会议审议了年度报告并通过了决议", "See section 3.2 for the details of the method",
                                  "Der Bericht wurde am Montag vorgelegt und diskutiert"};
    std::mt19937 rng(42);
    std::vector<std::string> lines;
    lines.reserve(count);
    char buf[64];
    for (size_t i = 0; i < count; ++i) {
        const char* text = prose[rng() % 6];
        if (i % 2 == 0) {
            std::snprintf(buf, sizeof buf, markers[rng() % 17], int(i % 30 + 1));
            lines.push_back(std::string(buf) + text);
        } else {
            lines.emplace_back(text);
        }
    }
    return lines;
}

double run(const std::vector<std::string>& lines, size_t batch, const nimbra::utils::NumberingOptions& o)
{
    size_t matched = 0;
    const auto t0 = Clock::now();
    for (size_t i = 0; i < lines.size(); i += batch) {
        const std::vector<std::string> part(lines.begin() + long(i),
                                            lines.begin() + long(std::min(lines.size(), i + batch)));
        for (const auto& r : nimbra::utils::detectBatchTwoPass(part, &o))
            matched += r.matched;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("batches of %zu: %.0f lines/s (%zu of %zu matched)\n", batch, double(lines.size()) / seconds, matched,
                lines.size());
    return double(lines.size()) / seconds;
}

}  // namespace

int main()
{
    const auto lines = makeLines(100000);
    nimbra::utils::NumberingOptions o;
    o.build_template = true;
    const double whole = run(lines, lines.size(), o);
    const double regions = run(lines, 20, o);
    const bool ok = whole >= 100000 && regions >= 100000;
    std::printf("target 100000 lines/s: %s\n", ok ? "met" : "missed");
    return ok ? 0 : 1;
}
