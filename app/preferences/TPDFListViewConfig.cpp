/*
 * Holds one process-wide set of annotation framing values, created on first use; applyLaunchValues
 * replaces three of the header's defaults with launch-time ones.
 */
#include "preferences/TPDFListViewConfig.h"

TPDFListViewConfig& TPDFListViewConfig::defaultManager()
{
    static TPDFListViewConfig config;
    return config;
}

QColor TPDFListViewConfig::borderColorForAppearance(bool dark)
{
    return dark ? QColor(40, 84, 213) : QColor(0, 51, 204);
}

void TPDFListViewConfig::applyLaunchValues(bool dark)
{
    annotationBorderOffset = 2;
    annotationBorderColor = borderColorForAppearance(dark);
    isSaveDefault = true;
}
