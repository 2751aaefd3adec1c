#pragma once

// Private to the platform PDF classes: a MuPDF document that pages show. A source is only read
// once open (documents write new files of their pages), so the pages that share it need only its
// mutex, which keeps MuPDF's one-thread-at-a-time rule for the document.

#include "platform/pdf/PDFPage.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <mutex>

typedef struct fz_context fz_context;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

namespace orlo::pdf {

// The files a source reads, opened from one of them; private to PDFSource.cpp.
struct SourceFiles;

struct Source {
    ~Source();

    static std::shared_ptr<Source> openFile(const QString& path);
    static std::shared_ptr<Source> openData(const QByteArray& data);
    // Sources of one page made in memory.
    static std::shared_ptr<Source> blank(const QSizeF& size);
    static std::shared_ptr<Source> image(const QImage& image);

    std::mutex mutex;
    pdf_document* doc = nullptr;
    bool encrypted = false;
    bool locked = false;  // guarded by mutex
    // For a source opened from a file: that file and the byte-identical copies opened since, any
    // of which its reads may go to while it still holds the bytes that were parsed.
    std::shared_ptr<SourceFiles> files;
};

// The page's boxes and rotation as the file has them (inherited entries included). Reads page `index` of the source; the caller holds source.mutex. False when MuPDF fails.
bool readGeometry(fz_context* ctx, Source& source, int index, PageGeometry& geometry);

}  // namespace orlo::pdf
