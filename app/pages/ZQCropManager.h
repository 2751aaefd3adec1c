#pragma once

#include <QRectF>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TPDFDocument;
class TPDFPage;

namespace orlo {
class UndoManager;
}

enum class ZQCropMode { manual, contentBased, ratioFixed };

// The crop state that the crop panel, the crop mode controller and the document's main controller
// share. At most one of the two switches is on; both persist in the settings store.
class ZQCropManager {
public:
    static inline const char* kSeparateKey = "CropSeparateOnKey";
    static inline const char* kAutoKey = "CropAutoOnKey";
    static inline const char* kSyncChangeBoundsKey = "CropSyncChangeBoundsKey";

    // Created on first use, with the switches read from the settings.
    static ZQCropManager& shared();

    // Reads both switches (off when absent) and writes them back.
    void loadSettings();

    // The last manual selection, in the preview page's space; none outside crop mode.
    std::optional<QRectF> cropRect;
    bool cropSeparateOn = false;
    bool cropAutoOn = false;

    ZQCropMode mode() const;
    // Turns the mode's switch on and the other off (manual: both off) and saves them.
    void setMode(ZQCropMode mode);
    // A typed number, a dragged selection or a new magnification: back to manual with the selection.
    void recordManualSelection(const QRectF& selection);
    // Reset: the whole preview page, manual.
    void reset(const QRectF& previewPageBounds);
    // Leaving crop mode forgets the selection.
    void leave() { cropRect.reset(); }

    // The panel's width/height lock; on by default, written when absent.
    static bool syncChangeBounds();
    static void setSyncChangeBounds(bool on);

private:
    ZQCropManager() = default;
    void saveSwitches();
};

// What a crop does to the pages of a document. Page indexes are zero-based.
namespace ZQCropping {

// The chooser's one-based page numbers as indexes, numbers below 1 dropped, in the chooser's
// order; just the current page when the chooser's current-page item is chosen.
std::vector<int64_t> chosenPageIndexes(const std::vector<int64_t>& pageNumbers, bool currentPageChosen,
                                       int64_t currentPageIndex);

// The selection the preview opens with: the preview page's content box, one box over the chosen
// pages' content, or the recorded manual selection and else the current page's crop box.
QRectF previewSelection(const ZQCropManager& state, TPDFPage& previewPage, TPDFDocument& document,
                        const std::vector<int64_t>& chosen, const QRectF& currentCropBox);

// Each of these sets the crop boxes of the chosen pages as one undo step (the same operation with
// the previous boxes) and returns the pages it changed. Indexes without a page are skipped.
// Manual: the selection within each page's media box.
std::vector<std::shared_ptr<TPDFPage>> cropManual(TPDFDocument& document, const std::vector<int64_t>& chosen,
                                                  const QRectF& selection, orlo::UndoManager* undo);
// Content-based: each page's own content box within its media box.
std::vector<std::shared_ptr<TPDFPage>> cropContentBased(TPDFDocument& document, const std::vector<int64_t>& chosen,
                                                        orlo::UndoManager* undo);
// Ratio-fixed: the selection as it is, also beyond a smaller page.
std::vector<std::shared_ptr<TPDFPage>> cropRatioFixed(TPDFDocument& document, const std::vector<int64_t>& chosen,
                                                      const QRectF& selection, orlo::UndoManager* undo);

// The white-margin crop of pages whose content boxes (grown by the margin) and media boxes are
// given, in the same order: every page gets one size, the largest content box within its own
// sheet, placed over its content from the content's top edge and from the side the content is
// nearer to, and never beyond the sheet.
std::vector<QRectF> whiteMarginBoxes(const std::vector<QRectF>& foregrounds, const std::vector<QRectF>& mediaBoxes);

// The white-margin boxes of the listed pages, worked out on the thread pool: each page is drawn
// once at one pixel per point and its content box kept for both passes. `progress` (pages done)
// and `done` run on the GUI thread; `done` gets none when `cancel` was set (it is read between
// pages) or an index names no page. The document is only read.
void whiteMarginBoxesAsync(const std::shared_ptr<TPDFDocument>& document, const std::vector<int64_t>& indexes,
                           std::shared_ptr<std::atomic_bool> cancel, std::function<void(int)> progress,
                           std::function<void(std::optional<std::vector<QRectF>>)> done);

// Sets the boxes (one per page) and registers the inverse with the undo manager, if any.
void setCropBoxes(const std::vector<std::shared_ptr<TPDFPage>>& pages, const std::vector<QRectF>& boxes,
                  orlo::UndoManager* undo);

}  // namespace ZQCropping
