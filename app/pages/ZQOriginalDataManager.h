#pragma once

#include <QVariantList>

// The one-time conversion of an older version's archived header-footer and Bates templates
// ("headerFooter.plist" in the header-footer folder) into the two template stores. This
// platform has had no older version and no archive reader, so every record list is empty; the
// conversion still runs once and sets its flag.
class ZQOriginalDataManager {
public:
    static inline const char* kConvertedKey = "ZQOriginalBatesHeaderFooterDataKey";

    // Runs the conversion unless the flag says it has run.
    ZQOriginalDataManager();

    // The records of the older file: none here.
    static QVariantList loadArchivedObjects();
};
