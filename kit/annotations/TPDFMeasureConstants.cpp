/*
 * Builds the read-only table on the first call, once even across threads.
 */
#include "annotations/TPDFMeasureConstants.h"

const TPDFMeasureConstants& TPDFMeasureConstants::sharedInstance()
{
    static const TPDFMeasureConstants table;
    return table;
}
