#pragma once

#include "document/TPDFDocument.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class TPDFListView;
class TPDFPage;

// The page one grid cell shows, and the road to its picture: a PNG per page in a cache folder of
// the document's own, made off the GUI thread by the kit's thumbnail drawing and kept in memory
// within a byte budget, as a cell shows it (its preview) or whole for those asking the picture.
class ZQNThumbnail {
public:
    using Completion = std::function<void(const QImage& image, const std::shared_ptr<TPDFPage>& page)>;

    ZQNThumbnail() = default;
    ZQNThumbnail(const std::shared_ptr<TPDFDocument>& document, int64_t currentPageIndex)
        : thumbnailDocument(document)
        , pageIndex(currentPageIndex)
    {
    }

    // The view whose reading mode and display box the drawing follows; none: white, media box.
    QPointer<TPDFListView> pdflistView;
    std::weak_ptr<TPDFDocument> thumbnailDocument;
    int64_t pageIndex = 0;
    double pageRotate = 0;
    // What the grid read of the page in the background (crop box, rotation, object number); with
    // them the record answers without asking the kit, and a picture in memory or in its file
    // comes without the page object being made.
    std::optional<TPDFDocument::PageFacts> facts;

    // The page's image file; empty for a missing page, a page without object number, or a document
    // that is gone. Worked out once per record: records are made anew after the pages change.
    QString imagePath() const;
    // Whether the picture can only be had by drawing the page: it is neither in memory nor in its
    // file.
    bool needsDrawing() const;
    // The picture: at once on this thread when it is in memory; otherwise on the main queue once
    // read from its file (a worker decodes it) or drawn. A drawing with a file path answers
    // twice, before and after the file is written. `refresh` draws anew. A valid `previewSize`
    // asks for the picture as a cell of that size shows it: scaled smoothly down to fit, without
    // alpha, made by the worker that decodes or draws it. Only that preview stays in memory
    // then; another size is read again from the file. With the facts read, a page to draw whose
    // object is not made yet has it made on the engine queue, not on this thread.
    void generateImage(bool refresh, Completion completion = {}, const QSize& previewSize = QSize());
    // Removes the page's file and decoded picture; with `refresh` and a file that was there, draws
    // the page again.
    void removeCacheImage(bool refresh, Completion completion = {});
    // The whole picture kept decoded in memory, null when there is none; and keeping one there,
    // in place of the page's previews (the organiser turns the old picture of a rotated page, so
    // that it shows at once).
    QImage decodedImage() const;
    void keepDecodedImage(const QImage& image) const;
    // The largest picture of the page in memory, whole or a preview; null when there is none.
    QImage keptPicture() const;

    // Width and height of the drawing for a crop box of `box` at `rotation`: fits 500 x 300
    // points laid along the page's long side; 0 x 0 for an empty box.
    static QSizeF targetSize(const QSizeF& box, int64_t rotation);
    // The background of the reading mode: 0 (or no view) white, 1 black, 2 sepia, 3 green,
    // 4 the custom colour (white when it is not valid).
    static QColor backgroundColor(std::optional<int64_t> displayMode, const QColor& custom);

private:
    // `drawAgain`: a page let go of between the asking and its drawing is asked again once.
    void generateImage(bool refresh, Completion completion, const QSize& previewSize, bool drawAgain);

    mutable std::optional<QString> m_imagePath;
};

// The page organiser's clipboard and the cache's housekeeping.
class ZQNThumbnailManager {
public:
    static ZQNThumbnailManager& manager();

    std::vector<std::shared_ptr<TPDFPage>> copyPages;
    std::shared_ptr<TPDFDocument> copyDocument;
    // Every document pages were imported from, kept for the life of the process so that the
    // undo records of those imports stay good.
    std::vector<std::shared_ptr<TPDFDocument>> keptDocuments;

    // Every document folder, under the app's data folder; removed once at start.
    static QString cacheRoot();
    // The folder of this document object: never shared with another document, whatever its path.
    static QString documentFolder(const TPDFDocument& document);
    static void clearAllCache();
    static void clearCache(const TPDFDocument& document);
    // Lets go of the document's pictures kept in memory (a tab no longer shown); their files
    // stay, and are read back when its pages are shown again.
    static void releasePictures(const TPDFDocument& document);
    // Removes the files of those pages (every page for an empty set); the next request draws them.
    static void reloadThumImage(const std::shared_ptr<TPDFDocument>& document, const std::set<uint64_t>& pageIndexes);

    // The whole pictures kept decoded in memory, at most this many bytes (kMemoryBudget unless
    // changed), the least recently used dropped first: about 16 pictures of 300 x 424. The grids
    // and the side pane keep only their previews, and a drawn picture stays until its file is
    // written; the rest is for those asking the picture itself. A picture let go is read back
    // from its file on a worker.
    static constexpr qint64 kMemoryBudget = 8ll * 1024 * 1024;
    static void setMemoryBudget(qint64 bytes);
    static qint64 memoryBytes();
    // Waits until no drawing, decoding or writing is queued (tests and benchmarks).
    static void waitForIdle();
    // A drawing a grid holds back until the kit has made its page counts as queued from the
    // hold to its release.
    static void holdDrawings(int count);
    static void releaseDrawings(int count);
};
