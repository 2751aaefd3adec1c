#include "platform/pdf/PDFSource.h"

#include "platform/pdf/PDFContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The stamp of a plain file, from stat or fstat's answer; none for anything else.
std::optional<FileStamp> stampFrom(int result, const struct stat& info)
{
    if (result != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size,
                     int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::optional<FileStamp> stampOf(const QByteArray& name)
{
    struct stat info {};
    const int result = ::stat(name.constData(), &info);
    return stampFrom(result, info);
}

std::optional<FileStamp> stampOfDescriptor(int fd)
{
    struct stat info {};
    const int result = ::fstat(fd, &info);
    return stampFrom(result, info);
}

bool readFully(int fd, off_t offset, qsizetype length, QByteArray& out)
{
    out.resize(length);
    qsizetype done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, out.data() + done, size_t(length - done), offset + done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

}  // namespace

// A parsed document reads its file as it goes (page by page, image by image), so the bytes it
// reads must stay the ones it parsed. A file of the source holds them while its stamp is the one
// seen, or while it is the same file grown in place (a save appended an update) whose parsed part
// still begins and ends as it did. The reads go to a file that holds them: the opened one, or a
// byte-identical copy whose document joined the source, so that a copy's document never reads
// bytes another file was given since.
struct SourceFiles : std::enable_shared_from_this<SourceFiles> {
    struct File {
        QByteArray name;
        FileStamp stamp;
    };
    static constexpr qsizetype kPrint = 1024;

    std::mutex mutex;  // documents of copies join from any thread
    std::vector<File> files;  // [0] is the file opened
    off_t parsedSize = 0;
    QByteArray head, tail;
    int fd = -1;  // reads files[current]
    size_t current = 0;

    ~SourceFiles()
    {
        if (fd >= 0)
            ::close(fd);
    }

    static std::shared_ptr<SourceFiles> open(const QByteArray& name)
    {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        auto made = std::make_shared<SourceFiles>();
        made->fd = fd;
        const std::optional<FileStamp> stamp = stampOfDescriptor(fd);
        if (!stamp)
            return nullptr;
        made->files.push_back(File{name, *stamp});
        made->parsedSize = stamp->size;
        const qsizetype print = qsizetype(std::min<off_t>(kPrint, stamp->size));
        if (!readFully(fd, 0, print, made->head) || !readFully(fd, stamp->size - print, print, made->tail))
            return nullptr;
        return made;
    }

    void add(const QByteArray& name, const FileStamp& stamp)
    {
        std::lock_guard lock(mutex);
        for (const File& file : files)
            if (file.name == name && file.stamp == stamp)
                return;
        files.push_back(File{name, stamp});
    }

    // True while the descriptor, opened on `file`, still holds the parsed bytes; a file grown in
    // place over them is taken as it is now.
    bool holds(int descriptor, File& file) const
    {
        const std::optional<FileStamp> now = stampOfDescriptor(descriptor);
        if (!now)
            return false;
        if (*now == file.stamp)
            return true;
        if (now->device != file.stamp.device || now->inode != file.stamp.inode || now->size < parsedSize)
            return false;
        QByteArray first, last;
        if (!readFully(descriptor, 0, head.size(), first) ||
            !readFully(descriptor, parsedSize - tail.size(), tail.size(), last) || first != head || last != tail)
            return false;
        file.stamp = *now;
        return true;
    }

    bool nameHolds(const File& file) const { return stampOf(file.name) == file.stamp; }

    // The descriptor to read; -1 when no file holds the parsed bytes any more. Under `mutex`.
    int readable()
    {
        if (fd >= 0 && holds(fd, files[current]) && nameHolds(files[current]))
            return fd;
        for (size_t i = 0; i < files.size(); ++i) {
            if (i == current && fd >= 0)
                continue;
            const int other = ::open(files[i].name.constData(), O_RDONLY | O_CLOEXEC);
            if (other < 0)
                continue;
            if (holds(other, files[i]) && nameHolds(files[i])) {
                if (fd >= 0)
                    ::close(fd);
                fd = other;
                current = i;
                return fd;
            }
            ::close(other);
        }
        // No name holds them, but the open file may still (its name was given a new file).
        return fd >= 0 && holds(fd, files[current]) ? fd : -1;
    }

    // Reads up to `length` parsed bytes at `offset`; -1 when no file holds them.
    ssize_t read(off_t offset, unsigned char* buffer, size_t length)
    {
        std::lock_guard lock(mutex);
        if (offset >= parsedSize)
            return 0;
        length = size_t(std::min<off_t>(off_t(length), parsedSize - offset));
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int descriptor = readable();
            if (descriptor < 0)
                return -1;
            const ssize_t n = ::pread(descriptor, buffer, length, offset);
            if (n < 0)
                return -1;
            // A write while it read: the bytes read may be the new ones.
            if (holds(descriptor, files[current]))
                return n;
        }
        return -1;
    }
};

namespace {

struct FileStream {
    std::shared_ptr<SourceFiles> files;
    unsigned char buffer[8 * 1024];  // as MuPDF's own file stream: most reads are of one object
};

int nextFromFiles(fz_context* ctx, fz_stream* stm, size_t)
{
    auto* state = static_cast<FileStream*>(stm->state);
    const ssize_t n = state->files->read(off_t(stm->pos), state->buffer, sizeof state->buffer);
    if (n < 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "the file changed since it was opened");
    stm->rp = state->buffer;
    stm->wp = state->buffer + n;
    stm->pos += n;
    if (n == 0)
        return EOF;
    return *stm->rp++;
}

void seekInFiles(fz_context* ctx, fz_stream* stm, int64_t offset, int whence)
{
    auto* state = static_cast<FileStream*>(stm->state);
    const int64_t to = whence == SEEK_END ? int64_t(state->files->parsedSize) + offset : offset;
    if (to < 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek before the file's start");
    stm->pos = std::min<int64_t>(to, state->files->parsedSize);
    stm->rp = state->buffer;
    stm->wp = state->buffer;
}

void dropFileStream(fz_context*, void* state) { delete static_cast<FileStream*>(state); }

// A plain file is read through the source's files; anything else as MuPDF opens it.
pdf_document* openDocument(fz_context* ctx, const QByteArray& name, SourceFiles* files)
{
    pdf_document* volatile doc = nullptr;
    fz_stream* volatile stream = nullptr;
    fz_var(doc);
    fz_var(stream);
    fz_try(ctx) {
        if (files) {
            auto* state = new FileStream{files->shared_from_this(), {}};
            stream = fz_new_stream(ctx, state, nextFromFiles, dropFileStream);
            stream->seek = seekInFiles;
            doc = pdf_open_document_with_stream(ctx, stream);
        } else {
            doc = pdf_open_document(ctx, name.constData());
        }
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        return nullptr;
    }
    return doc;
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
        for (const Entry& entry : m_entries)
            if (entry.path == path && entry.stamp == stamp && entry.source.lock() == source)
                return;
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
        if (std::shared_ptr<Source> open = OpenSources::shared().find(path, *stamp)) {
            // Its reads may come to this file from now on: it is one of the source's.
            open->files->add(name, *stamp);
            OpenSources::shared().add(open, path, *stamp);
            return open;
        }
    ScopedContext c;
    if (!c)
        return nullptr;
    fz_context* ctx = c.get();
    std::shared_ptr<SourceFiles> files = stamp ? SourceFiles::open(name) : nullptr;
    noteDocumentOpen();
    pdf_document* doc = openDocument(ctx, name, files.get());
    if (!doc)
        return nullptr;
    std::shared_ptr<Source> source = finishOpen(ctx, doc);
    if (!source)
        return nullptr;
    source->files = files;
    // The file as it was before the open: a change while it opened stamps it anew, and a later
    // open finds no match.
    if (files && !source->encrypted && files->files.front().stamp == *stamp && stampOf(name) == stamp)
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
