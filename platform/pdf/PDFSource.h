#pragma once

// Private to the platform PDF classes: a MuPDF document that pages show. A source is only read
// once open (documents write new files of their pages), so the pages that share it need only its
// mutex, which keeps MuPDF's one-thread-at-a-time rule for the document.

#include "platform/pdf/PDFPage.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>

typedef struct fz_context fz_context;
typedef struct fz_display_list fz_display_list;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

namespace orlo::pdf {

struct Source {
    ~Source();

    static std::shared_ptr<Source> openFile(const QString& path);
    static std::shared_ptr<Source> openData(const QByteArray& data);
    // Sources of one page made in memory.
    static std::shared_ptr<Source> blank(const QSizeF& size);
    static std::shared_ptr<Source> image(const QImage& image);

    // Page `index`'s content (no annotations) recorded once, in page space (the page's own
    // transform undone), kept for the pages drawn last: the tiles and previews of a page replay
    // it side by side, without the mutex, instead of each reading the page's content again. A
    // page being recorded is waited for; another page's recording is not. The caller drops the
    // reference it gets; null when the source is locked or MuPDF fails.
    fz_display_list* keepContentDrawing(fz_context* ctx, int index);
    // Lets go of the kept recordings (a document no longer shown).
    void dropContentDrawings();

    std::mutex mutex;
    pdf_document* doc = nullptr;
    bool encrypted = false;
    bool locked = false;  // guarded by mutex

private:
    struct Drawing {
        int index = 0;
        bool recorded = false;
        fz_display_list* list = nullptr;
    };
    fz_display_list* recordContent(fz_context* ctx, int index);

    std::mutex m_drawingsMutex;
    std::condition_variable m_drawingRecorded;
    // Most recently drawn first; guarded by m_drawingsMutex.
    std::list<Drawing> m_drawings;
};

// The page's boxes and rotation as the file has them (inherited entries included). Reads page `index` of the source; the caller holds source.mutex. False when MuPDF fails.
bool readGeometry(fz_context* ctx, Source& source, int index, PageGeometry& geometry);
// The same for the page object at that index when the caller found it already (null: look it up).
bool readGeometry(fz_context* ctx, Source& source, int index, pdf_obj* page, PageGeometry& geometry);

}  // namespace orlo::pdf
