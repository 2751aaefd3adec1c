/*
 * Reads a PDF held in memory through MuPDF: its text, its annotations, its page sizes and pages
 * rendered as images. Opening copies the data, checks the password and counts the pages; later
 * calls load the page they need and drop it again. MuPDF reports errors by a long jump, so the
 * calls that may fail sit in fz_try, resources are released in fz_always, and a failure becomes an
 * empty result.
 */
#include "platform/pdf/PDFContentReader.h"

#include "platform/pdf/PDFContext.h"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <cmath>

namespace orlo {

namespace {
// Beyond this a page image is refused rather than allocated.
constexpr int64_t kMaxPixels = int64_t(1) << 27;
}

// Owns the MuPDF objects. The destructor's body runs before the members go, so the context is
// still there for the drops. They accept null, which lets a half-finished open be cleaned up the
// same way.
struct PDFContentReader::State {
    pdf::ScopedContext context;
    fz_buffer* buffer = nullptr;
    fz_document* document = nullptr;
    int pageCount = 0;

    ~State()
    {
        fz_context* ctx = context.get();
        if (!ctx)
            return;
        fz_drop_document(ctx, document);
        fz_drop_buffer(ctx, buffer);
    }
};

PDFContentReader::PDFContentReader(std::unique_ptr<State> state) : m_state(std::move(state)) {}

PDFContentReader::~PDFContentReader() = default;

std::unique_ptr<PDFContentReader> PDFContentReader::open(const QByteArray& data, const QString& password)
{
    auto state = std::make_unique<State>();
    fz_context* ctx = state->context.get();
    if (!ctx || data.isEmpty())
        return nullptr;
    const QByteArray utf8Password = password.toUtf8();
    volatile bool ok = false;
    fz_stream* stream = nullptr;
    // fz_var keeps the pointer's value intact across the long jump; without it fz_always could see
    // a stale one and leak the stream. The pointers in `state` are on the heap and don't need it.
    fz_var(stream);
    pdf::noteDocumentOpen();
    fz_try(ctx)
    {
        state->buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(data.constData()),
                                                       size_t(data.size()));
        stream = fz_open_buffer(ctx, state->buffer);
        // Only PDF is read here: no other document handler is registered with this context.
        state->document = reinterpret_cast<fz_document*>(pdf_open_document_with_stream(ctx, stream));
        // A wrong password is thrown as an error, so the caller gets the same null as for an
        // unreadable file.
        if (fz_needs_password(ctx, state->document)
            && !fz_authenticate_password(ctx, state->document, utf8Password.constData()))
            fz_throw(ctx, FZ_ERROR_GENERIC, "password");
        state->pageCount = fz_count_pages(ctx, state->document);
        ok = true;
    }
    fz_always(ctx)
    {
        // The document holds its own reference to the stream; only the local one is given up here.
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx)
    {
        ok = false;
    }
    if (!ok)
        return nullptr;
    return std::unique_ptr<PDFContentReader>(new PDFContentReader(std::move(state)));
}

int PDFContentReader::pageCount() const
{
    return m_state->pageCount;
}

QString PDFContentReader::pageText(int index) const
{
    fz_context* ctx = m_state->context.get();
    if (index < 0 || index >= m_state->pageCount)
        return {};
    QString text;
    fz_page* page = nullptr;
    fz_stext_page* textPage = nullptr;
    fz_var(page);
    fz_var(textPage);
    fz_try(ctx)
    {
        page = fz_load_page(ctx, m_state->document, index);
        textPage = fz_new_stext_page_from_page(ctx, page, nullptr);
        for (fz_stext_block* block = textPage->first_block; block; block = block->next) {
            if (block->type != FZ_STEXT_BLOCK_TEXT)
                continue;
            for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
                for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                    // MuPDF gives a whole code point per character; fromUcs4 turns one above
                    // 0xFFFF into a surrogate pair.
                    const char32_t c = char32_t(ch->c);
                    text.append(QString::fromUcs4(&c, 1));
                }
                // Each line ends with a newline, the last one too: lines "ab" and "cd" give
                // "ab\ncd\n".
                text.append(QLatin1Char('\n'));
            }
        }
    }
    fz_always(ctx)
    {
        fz_drop_stext_page(ctx, textPage);
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx)
    {
        // A failure partway through gives no text at all rather than the part read so far.
        return {};
    }
    return text;
}

QString PDFContentReader::text() const
{
    QString all;
    for (int i = 0; i < m_state->pageCount; ++i) {
        // A form feed stands between pages, and an unreadable page still keeps its place: with the
        // second of three unreadable, two form feeds follow each other.
        if (i > 0)
            all.append(QChar(0x0C));
        all.append(pageText(i));
    }
    return all;
}

namespace {
// One page's notes; its own frame, so no local of the caller's loop lives across the long jump.
void appendNotesOfPage(fz_context* ctx, pdf_document* pdf, int index, QList<PDFContentReader::Note>& notes)
{
    pdf_page* page = nullptr;
    fz_var(page);
    fz_try(ctx)
    {
        page = pdf_load_page(ctx, pdf, index);
        // Annotations belong to the page and are not dropped one by one. Their strings are copied
        // into the note before the page goes.
        for (pdf_annot* annot = pdf_first_annot(ctx, page); annot; annot = pdf_next_annot(ctx, annot)) {
            PDFContentReader::Note note;
            note.pageIndex = index;
            note.type = QString::fromUtf8(pdf_string_from_annot_type(ctx, pdf_annot_type(ctx, annot)));
            note.contents = QString::fromUtf8(pdf_annot_contents(ctx, annot));
            notes.append(note);
        }
    }
    fz_always(ctx)
    {
        fz_drop_page(ctx, reinterpret_cast<fz_page*>(page));
    }
    // Notes appended before the error stay in the list, and the caller goes on to the next page.
    fz_catch(ctx)
    {
        // A page that cannot be read has no notes to give.
    }
}
}  // namespace

QList<PDFContentReader::Note> PDFContentReader::notes() const
{
    fz_context* ctx = m_state->context.get();
    QList<Note> notes;
    pdf_document* pdf = pdf_specifics(ctx, m_state->document);
    // pdf_specifics answers null for a document that is not a PDF.
    if (!pdf)
        return notes;
    for (int i = 0; i < m_state->pageCount; ++i)
        appendNotesOfPage(ctx, pdf, i, notes);
    return notes;
}

// Points, 72 to the inch, as renderPage's scale expects. A bad index or a failed load gives an
// invalid size, for which isEmpty() is true.
QSizeF PDFContentReader::pageSize(int index) const
{
    fz_context* ctx = m_state->context.get();
    if (index < 0 || index >= m_state->pageCount)
        return {};
    fz_page* page = nullptr;
    fz_rect bounds = fz_empty_rect;
    fz_var(page);
    fz_try(ctx)
    {
        page = fz_load_page(ctx, m_state->document, index);
        bounds = fz_bound_page(ctx, page);
    }
    fz_always(ctx)
    {
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx)
    {
        return {};
    }
    return QSizeF(bounds.x1 - bounds.x0, bounds.y1 - bounds.y0);
}

QImage PDFContentReader::renderPage(int index, double dpi) const
{
    fz_context* ctx = m_state->context.get();
    const QSizeF size = pageSize(index);
    // An index out of range ends here through the empty size. Written as !(dpi > 0), the test
    // refuses NaN as well as zero and negative values.
    if (size.isEmpty() || !(dpi > 0) || !std::isfinite(dpi))
        return {};
    const double scale = dpi / 72.0;
    // Sides are rounded up and multiplied in 64 bits, so the product cannot wrap as an int would.
    // A page of 595 x 842 points at 300 dpi is 2480 x 3509, about 8.7 million pixels, and passes.
    if (int64_t(std::ceil(size.width() * scale)) * int64_t(std::ceil(size.height() * scale)) > kMaxPixels)
        return {};
    QImage image;
    fz_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_var(page);
    fz_var(pixmap);
    fz_try(ctx)
    {
        page = fz_load_page(ctx, m_state->document, index);
        // The final 0 asks for no alpha channel, which gives the three bytes per pixel that
        // Format_RGB888 needs.
        pixmap = fz_new_pixmap_from_page(ctx, page, fz_scale(float(scale), float(scale)), fz_device_rgb(ctx), 0);
        const int w = fz_pixmap_width(ctx, pixmap);
        const int h = fz_pixmap_height(ctx, pixmap);
        const int stride = int(fz_pixmap_stride(ctx, pixmap));
        // The stride is passed because QImage would otherwise assume rows padded to four bytes:
        // 101 pixels take 303 bytes, not 304. copy() is needed since the QImage only borrows the
        // samples, which are freed with the pixmap below.
        image = QImage(fz_pixmap_samples(ctx, pixmap), w, h, stride, QImage::Format_RGB888).copy();
    }
    fz_always(ctx)
    {
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx)
    {
        return {};
    }
    return image;
}

}  // namespace orlo
