#include "platform/pdf/PDFSource.h"

#include "platform/pdf/PDFContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <QFile>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace orlo::pdf {
namespace {

// The largest page side PDF readers accept, in points.
constexpr double kMaxPageSide = 14400;
constexpr int64_t kMaxImagePixels = int64_t(1) << 26;

std::shared_ptr<Source> finishOpen(fz_context* ctx, pdf_document* doc)
{
    auto source = std::make_shared<Source>();
    source->doc = doc;
    volatile bool ok = true;
    fz_try(ctx) {
        source->encrypted = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Encrypt)) != nullptr;
        source->locked = pdf_needs_password(ctx, doc) != 0;
        // A file whose page tree cannot be read at all is no document; a locked one is counted
        // once it is unlocked.
        if (!source->locked)
            pdf_count_pages(ctx, doc);
    }
    fz_catch(ctx) {
        ok = false;
    }
    if (!ok)
        return nullptr;  // the source's destructor drops the document
    return source;
}

// A one-page document of the given size whose content and resources the caller fills in.
pdf_document* newSinglePageDocument(fz_context* ctx, const QSizeF& size, const char* content,
                                    fz_image* image)
{
    pdf_document* volatile doc = nullptr;
    fz_buffer* volatile contents = nullptr;
    pdf_obj* volatile resources = nullptr;
    pdf_obj* volatile page = nullptr;
    fz_var(doc);
    fz_var(contents);
    fz_var(resources);
    fz_var(page);
    volatile bool ok = true;
    fz_try(ctx) {
        doc = pdf_create_document(ctx);
        resources = pdf_new_dict(ctx, doc, 1);
        if (image) {
            pdf_obj* xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 1);
            pdf_dict_puts_drop(ctx, xobjects, "Im0", pdf_add_image(ctx, doc, image));
        }
        contents = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(content),
                                                  std::strlen(content));
        const fz_rect box = fz_make_rect(0, 0, float(size.width()), float(size.height()));
        page = pdf_add_page(ctx, doc, box, 0, resources, contents);
        pdf_insert_page(ctx, doc, -1, page);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, page);
        pdf_drop_obj(ctx, resources);
        fz_drop_buffer(ctx, contents);
    }
    fz_catch(ctx) {
        ok = false;
    }
    if (!ok) {
        pdf_drop_document(ctx, doc);
        return nullptr;
    }
    return doc;
}

std::shared_ptr<Source> wrap(pdf_document* doc)
{
    if (!doc)
        return nullptr;
    auto source = std::make_shared<Source>();
    source->doc = doc;
    return source;
}

QRectF toRect(const fz_rect& r) { return QRectF(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0); }

// What says a file is still the one that was opened: a save renames a new file over it (another
// inode), and a write in place changes its size or time.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    int64_t modified = 0;  // ns
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const QByteArray& name)
{
    struct stat info;
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size,
                     int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// True when both files hold the same bytes, read side by side; the first difference ends it.
bool sameBytes(const QString& a, const QString& b)
{
    QFile first(a), second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    constexpr qint64 kChunk = 1 << 20;
    while (!first.atEnd()) {
        const QByteArray x = first.read(kChunk), y = second.read(kChunk);
        if (x.isEmpty() || x != y)
            return false;
    }
    return second.atEnd();
}

// The sources opened from files, so that documents opened from the same file, or from a copy of
// it, read one MuPDF document: the page tree, fonts and images are parsed and decoded once for
// all of them. Only plain files are shared (an encrypted file's source carries its unlocking),
// and only while the file is the one opened. Held weakly: the last document gone closes it.
class OpenSources {
public:
    static OpenSources& shared()
    {
        static OpenSources* const sources = new OpenSources;  // documents may close in static destructors
        return *sources;
    }

    std::shared_ptr<Source> find(const QString& path, const FileStamp& stamp)
    {
        std::vector<Entry> sameSize;
        {
            std::lock_guard lock(m_mutex);
            std::erase_if(m_entries, [](const Entry& e) { return e.source.expired(); });
            for (const Entry& entry : m_entries) {
                if (entry.stamp == stamp)
                    if (auto source = entry.source.lock())
                        return source;
                if (entry.stamp.size == stamp.size)
                    sameSize.push_back(entry);
            }
        }
        // A copy is found by its bytes, compared with the file a source was opened from while
        // that file is still as it was: the source reads it as it goes.
        for (const Entry& entry : sameSize) {
            if (stampOf(QFile::encodeName(entry.path)) != entry.stamp || !sameBytes(entry.path, path))
                continue;
            if (auto source = entry.source.lock())
                return source;
        }
        return nullptr;
    }

    void add(const std::shared_ptr<Source>& source, const QString& path, const FileStamp& stamp)
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(Entry{source, path, stamp});
    }

private:
    struct Entry {
        std::weak_ptr<Source> source;
        QString path;
        FileStamp stamp;
    };
    std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

}  // namespace

Source::~Source()
{
    if (!doc)
        return;
    ScopedContext c;
    if (c)
        pdf_drop_document(c.get(), doc);
}

std::shared_ptr<Source> Source::openFile(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    const QByteArray name = path.toUtf8();
    const std::optional<FileStamp> stamp = stampOf(name);
    if (stamp)
        if (std::shared_ptr<Source> open = OpenSources::shared().find(path, *stamp))
            return open;
    ScopedContext c;
    if (!c)
        return nullptr;
    fz_context* ctx = c.get();
    pdf_document* volatile doc = nullptr;
    fz_var(doc);
    noteDocumentOpen();
    fz_try(ctx) {
        doc = pdf_open_document(ctx, name.constData());
    }
    fz_catch(ctx) {
        return nullptr;
    }
    std::shared_ptr<Source> source = finishOpen(ctx, doc);
    // The file as it was before the open: a change while it opened stamps it anew, and a later
    // open finds no match.
    if (source && stamp && !source->encrypted && stampOf(name) == stamp)
        OpenSources::shared().add(source, path, *stamp);
    return source;
}

std::shared_ptr<Source> Source::openData(const QByteArray& data)
{
    ScopedContext c;
    if (!c || data.isEmpty())
        return nullptr;
    fz_context* ctx = c.get();
    fz_buffer* volatile buffer = nullptr;
    fz_stream* volatile stream = nullptr;
    pdf_document* volatile doc = nullptr;
    fz_var(buffer);
    fz_var(stream);
    fz_var(doc);
    volatile bool ok = true;
    noteDocumentOpen();
    fz_try(ctx) {
        // The document keeps the stream, and the stream its own copy of the bytes.
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(data.constData()),
                                                size_t(data.size()));
        stream = fz_open_buffer(ctx, buffer);
        doc = pdf_open_document_with_stream(ctx, stream);
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        ok = false;
    }
    if (!ok)
        return nullptr;
    return finishOpen(ctx, doc);
}

std::shared_ptr<Source> Source::blank(const QSizeF& size)
{
    if (!(size.width() > 0 && size.height() > 0 && size.width() <= kMaxPageSide && size.height() <= kMaxPageSide))
        return nullptr;
    ScopedContext c;
    if (!c)
        return nullptr;
    return wrap(newSinglePageDocument(c.get(), size, "", nullptr));
}

std::shared_ptr<Source> Source::image(const QImage& original)
{
    if (original.isNull())
        return nullptr;
    const int64_t w = original.width();
    const int64_t h = original.height();
    if (w * h > kMaxImagePixels || w > kMaxPageSide || h > kMaxPageSide)
        return nullptr;
    // Colour and alpha go to MuPDF as two tight planes: an RGB image and, when any pixel is not
    // opaque, a grey soft mask.
    const QImage rgba = original.convertToFormat(QImage::Format_RGBA8888);
    bool hasAlpha = false;
    QByteArray rgb(int(w * h * 3), Qt::Uninitialized);
    QByteArray alpha(int(w * h), Qt::Uninitialized);
    for (int y = 0; y < h; ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const uchar* px = row + 4 * x;
            char* out = rgb.data() + 3 * (int64_t(y) * w + x);
            out[0] = char(px[0]);
            out[1] = char(px[1]);
            out[2] = char(px[2]);
            alpha[int(int64_t(y) * w + x)] = char(px[3]);
            hasAlpha = hasAlpha || px[3] != 255;
        }
    }
    const QByteArray content = QStringLiteral("q %1 0 0 %2 0 0 cm /Im0 Do Q").arg(w).arg(h).toLatin1();

    ScopedContext c;
    if (!c)
        return nullptr;
    fz_context* ctx = c.get();
    fz_pixmap* volatile colour = nullptr;
    fz_pixmap* volatile maskPixels = nullptr;
    fz_image* volatile mask = nullptr;
    fz_image* volatile image = nullptr;
    fz_var(colour);
    fz_var(maskPixels);
    fz_var(mask);
    fz_var(image);
    volatile bool ok = true;
    fz_try(ctx) {
        colour = fz_new_pixmap(ctx, fz_device_rgb(ctx), int(w), int(h), nullptr, 0);
        for (int y = 0; y < h; ++y)
            std::memcpy(fz_pixmap_samples(ctx, colour) + int64_t(y) * fz_pixmap_stride(ctx, colour),
                        rgb.constData() + int64_t(y) * w * 3, size_t(w * 3));
        if (hasAlpha) {
            maskPixels = fz_new_pixmap(ctx, fz_device_gray(ctx), int(w), int(h), nullptr, 0);
            for (int y = 0; y < h; ++y)
                std::memcpy(fz_pixmap_samples(ctx, maskPixels) + int64_t(y) * fz_pixmap_stride(ctx, maskPixels),
                            alpha.constData() + int64_t(y) * w, size_t(w));
            mask = fz_new_image_from_pixmap(ctx, maskPixels, nullptr);
        }
        image = fz_new_image_from_pixmap(ctx, colour, mask);
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, maskPixels);
        fz_drop_pixmap(ctx, colour);
        fz_drop_image(ctx, mask);
    }
    fz_catch(ctx) {
        ok = false;
    }
    if (!ok)
        return nullptr;
    pdf_document* doc = newSinglePageDocument(ctx, QSizeF(double(w), double(h)), content.constData(), image);
    fz_drop_image(ctx, image);
    return wrap(doc);
}

bool readGeometry(fz_context* ctx, Source& source, int index, PageGeometry& geometry)
{
    static pdf_obj* const keys[5] = {PDF_NAME(MediaBox), PDF_NAME(CropBox), PDF_NAME(BleedBox),
                                     PDF_NAME(TrimBox), PDF_NAME(ArtBox)};
    fz_rect rects[5];
    bool present[5] = {};
    volatile int rotate = 0;
    fz_try(ctx) {
        pdf_obj* page = pdf_lookup_page_obj(ctx, source.doc, index);
        for (int i = 0; i < 5; ++i) {
            // Media and crop boxes are inherited from the page tree; the others are not.
            pdf_obj* box = i < 2 ? pdf_dict_get_inheritable(ctx, page, keys[i]) : pdf_dict_get(ctx, page, keys[i]);
            if (pdf_is_array(ctx, box)) {
                rects[i] = pdf_to_rect(ctx, box);
                present[i] = !fz_is_empty_rect(rects[i]);
            }
        }
        rotate = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Rotate)));
    }
    fz_catch(ctx) {
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        geometry.present[i] = present[i];
        if (present[i])
            geometry.boxes[i] = toRect(rects[i]);
    }
    if (!geometry.present[0]) {
        // What readers assume for a page without a media box: US Letter.
        geometry.boxes[0] = QRectF(0, 0, 612, 792);
        geometry.present[0] = true;
    }
    int r = rotate % 360;
    if (r < 0)
        r += 360;
    geometry.rotation = r % 90 == 0 ? r : 0;
    return true;
}

}  // namespace orlo::pdf
