#pragma once

#include "platform/pdf/PDFOutline.h"
#include "platform/pdf/PDFPage.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace orlo {

// The platform PDF document: an editable list of pages (PDFPage) over MuPDF documents, opened
// from a file or from bytes, or made empty. Editing the list never touches the opened file; the
// document writes a new file of its pages. Pages render without annotations and may be drawn from
// background threads while the list is edited on another.
class PDFDocument {
public:
    static constexpr int64_t NotFound = std::numeric_limits<int64_t>::max();

    // An empty document (no pages, no file).
    static std::shared_ptr<PDFDocument> create();
    // Null when the file cannot be read as a PDF.
    static std::shared_ptr<PDFDocument> open(const QString& path);
    static std::shared_ptr<PDFDocument> openData(const QByteArray& data);
    // How many MuPDF documents the platform layer has opened in this process (these documents
    // and content readers): a debug counter that shows how often one action parses a file.
    static uint64_t openCount();
    // How many of the file's objects MuPDF holds parsed for this document: a debug counter that
    // shows what drawing and reading its pages leave cached.
    int64_t parsedObjectCount() const;
    // MuPDF keeps every object it parses for the document's life, and an object read from an
    // object stream brings every other object of that stream with it: drawing a manual's first
    // pages leaves megabytes of page, link and font dictionaries parsed. This lets go of those
    // nothing holds now (the pages being drawn, the fonts and images the store keeps); they are
    // read from the file again when asked for. Waits for a drawing of the file that is under way.
    // False when nothing was let go of: a file made in memory or changed, or a failure (logged).
    bool releaseParsedObjects();
    // What MuPDF holds for every document the platform has open: the fonts and pictures the
    // drawings loaded (its store), parsed objects and caches. -1 where it cannot be told.
    static int64_t loadedBytes();
    // The store lets go of its least recently used fonts and pictures until loadedBytes() is at
    // most `bytes` or nothing it holds is unused; what went is read from the file again when a
    // page that needs it is drawn. Waits for the store, not for drawings. Any thread.
    static void trimLoadedResources(int64_t bytes);

    ~PDFDocument();
    PDFDocument(const PDFDocument&) = delete;
    PDFDocument& operator=(const PDFDocument&) = delete;

    // The file it was opened from; empty when made empty or from bytes.
    QString documentURL() const { return m_path; }

    bool isEncrypted() const;
    // Locked while the file needs a password that was not given. A locked document has no pages
    // and refuses page changes until it is unlocked.
    bool isLocked() const;
    // The user or the owner password. True when the document is unlocked afterwards (also when
    // it was never locked).
    bool unlockWithPassword(const QString& password);

    int64_t pageCount() const;
    // The size of every page of the file the document was opened from, as shown: its crop box
    // within its media box, turned by its rotation, in the file's order (not the document's,
    // once pages were moved). Read a few pages at a time, so that drawings of the file on other
    // threads go on in between. What it parsed stays until releaseParsedObjects(). Empty for a
    // document not read from a file, a locked one or a failure.
    std::vector<QSizeF> filePageSizes();
    // Null outside 0 .. pageCount() - 1.
    std::shared_ptr<PDFPage> pageAtIndex(int64_t index) const;
    // The first index that holds this page object, NotFound when none.
    int64_t indexForPage(const std::shared_ptr<PDFPage>& page) const;

    // Inserts the page object itself (not a copy) at 0 .. pageCount(); false for a null page,
    // an index out of range or a locked document.
    bool insertPage(const std::shared_ptr<PDFPage>& page, int64_t index);
    bool removePageAtIndex(int64_t index);
    bool exchangePageAtIndex(int64_t first, int64_t second);
    // Moves the page at `from` so that it ends up at index `to`.
    bool movePage(int64_t from, int64_t to);

    // The outline read from the file (null when it has none, or while locked), or the one set.
    // Destinations point at this document's page objects; written with the document, an item
    // whose page is not among its pages has no destination.
    std::shared_ptr<PDFOutline> outlineRoot() const;
    void setOutlineRoot(std::shared_ptr<PDFOutline> root);

    // The pages as a new PDF file, with each page object's rotation, boxes and annotations (links
    // into pages that are not written are left out) and the outline; not encrypted. Empty on
    // failure or while locked.
    QByteArray dataRepresentation() const;
    // Writes a temporary file in the target's folder and renames it over the target only when it
    // is complete; a failure leaves an existing file as it was.
    bool writeToFile(const QString& path) const;

private:
    PDFDocument() = default;
    static std::shared_ptr<PDFDocument> fromSource(std::shared_ptr<pdf::Source> source, QString path);
    void loadPagesLocked();
    std::vector<std::shared_ptr<PDFPage>> snapshot() const;
    void loadOutlineLocked() const;

    std::shared_ptr<pdf::Source> m_source;  // the opened file; null for an empty document
    QString m_path;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<PDFPage>> m_pages;
    bool m_pagesLoaded = false;
    mutable std::shared_ptr<PDFOutline> m_outline;
    mutable bool m_outlineLoaded = false;
};

}  // namespace orlo
