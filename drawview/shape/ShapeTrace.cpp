/*
 * Formats trace text and hands it to a replaceable sink held in two atomic pointers, so tracing
 * threads may run while the sink is set.
 */
#include "shape/ShapeTrace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<ShapeTraceEnabled> g_enabled{nullptr};
std::atomic<ShapeTraceWrite> g_write{nullptr};
}  // namespace

void setShapeTraceSink(ShapeTraceEnabled enabled, ShapeTraceWrite write)
{
    g_enabled = enabled;
    g_write = write;
}

void shapeTrace(const char* format, ...)
{
    const ShapeTraceEnabled enabled = g_enabled;
    const ShapeTraceWrite write = g_write;
    // A null enabled test counts as on.
    if (!write || (enabled && !enabled()))
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    write(line);
}
