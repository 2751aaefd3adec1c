#include "batch/ZQBatchRecords.h"

#include <array>
#include <utility>

QString ZQBatchRemoveOptions::name() const
{
    static constexpr std::array<std::pair<int64_t, const char*>, 4> names{{
        {watermark, "Watermark"},
        {background, "Background"},
        {headerAndFooter, "Header & Footer"},
        {batesNumber, "Bates Number"},
    }};
    for (const auto& [member, text] : names)
        if (contains(member))
            return QString::fromUtf8(text);
    return QString();
}
