// The two table recognisers on small line images and text-box lists made from arbitrary
// bytes, then the JSON and HTML of what they find.

#include <opencv2/imgproc.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Vision/Table/Pagemind_TableRec.h"
#include "Vision/Table/PagemindTableRec_RimlessTable.h"
#include "Vision/Table/PagemindTableRec_STDTable.h"

using namespace Pagemind::Vision::TableRec;

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    int next(int limit)
    {
        if (at >= size)
            return 0;
        return data[at++] % limit;
    }
    bool done() const { return at >= size; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in{data, size};
    const int width = 20 + in.next(180), height = 20 + in.next(180);
    cv::Mat image(height, width, CV_8UC3, cv::Scalar(255, 255, 255));
    const int lines = in.next(12);
    for (int i = 0; i < lines; ++i) {
        const cv::Point a(in.next(width), in.next(height));
        const bool across = in.next(2) != 0;
        const cv::Point b = across ? cv::Point(in.next(width), a.y) : cv::Point(a.x, in.next(height));
        cv::line(image, a, b, cv::Scalar(0, 0, 0), 1 + in.next(3));
    }
    std::vector<std::array<int, 8>> boxes;
    while (!in.done() && boxes.size() < 40) {
        const int x = in.next(width) - 5, y = in.next(height) - 5, w = in.next(80), h = in.next(30);
        boxes.push_back({x, y, x + w, y, x + w, y + h, x, y + h});
    }

    for (int kind = 0; kind < 2; ++kind) {
        cv::Mat copy = image.clone();
        TableRecResult result;
        const bool found = kind == 0 ? PagemindTableRec_STDTable().infer(copy, boxes, &result)
                                     : PagemindTableRec_RimlessTable().infer(copy, boxes, &result);
        if (!found)
            continue;
        result.type = kind == 0 ? "std" : "rimless";
        std::string text;
        Pagemind_TableRec::Table2Json(&result, text);
        Pagemind_TableRec::Table2Html(&result, text);
    }
    return 0;
}
