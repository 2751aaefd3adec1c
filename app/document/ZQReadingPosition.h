#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class TPDFView;
class ZQMainViewController;

// Where a file was being read when it was last closed: its page and scale, kept per file path
// by the preference manager, so the file reopens there.
struct ZQReadingPosition {
    // Where earlier builds kept all files' positions; read once and moved to the per-file keys.
    static inline const QString kSettingsKey = QStringLiteral("ZQPDFReadingPositions");

    int64_t pageIndex = 0;
    double scale = 1.0;

    static std::optional<ZQReadingPosition> load(const QString& path);
    static void save(const QString& path, const ZQReadingPosition& position);

    // The controller's current page and scale, when it shows a document at a positive scale.
    static void savePageNumberIfNeed(ZQMainViewController& controller);
    // The same for a view and the file it shows.
    static void saveView(TPDFView& view, const QString& path);
    // Applies what is remembered for the file: the scale at once, the page once the view has
    // laid its pages out. The page index comes from the settings store and the file may have
    // lost pages since: an index past the end goes to the last page, and one that is no index at
    // all is ignored. True when a scale was remembered and applied.
    static bool restore(TPDFView& view, const QString& path);
};
