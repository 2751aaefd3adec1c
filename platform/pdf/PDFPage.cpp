/*
 * Turns one page of a MuPDF document into images and keeps the page's boxes and rotation apart
 * from the file's, so that changing them touches only this object. A page draws either from a
 * source and an index or, when it shows another page, from that page's source through a transform.
 * Boxes and rotation come through geometry(), which reads them from the file on first need and
 * keeps them under the page's mutex. Images all go through render(), which works out the pixel
 * size and matrices first and then holds the source's mutex while MuPDF draws.
 */
#include "platform/pdf/PDFPage.h"

#include "platform/pdf/PDFContext.h"
#include "platform/pdf/PDFSource.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>
#include <cstring>

namespace orlo {
namespace {

// The two limits work together: 2^26 pixels is 8192 x 8192, so an image 32768 wide can be at most
// 2048 high.
constexpr int64_t kMaxRenderPixels = int64_t(1) << 26;
constexpr int kMaxRenderSide = 32768;

QRectF normalised(const QRectF& r) { return r.normalized(); }

// A box that shares no area with the limit gives the whole limit, never an empty box. With a limit
// of 0..600 by 0..800, a box 0..700 by 0..500 gives 0..600 by 0..500.
QRectF limitedTo(const QRectF& box, const QRectF& limit)
{
    const QRectF r = box.intersected(limit);
    return r.isEmpty() ? limit : r;
}

// A length of 612.0005 gives 612, while 612.01 gives 613. The caller raises a result of 0 to 1.
int pixelsFor(double length)
{
    // A hair over a whole pixel is rounding, not content.
    return int(std::ceil(length - 1e-3));
}

}  // namespace

PDFPage::PDFPage() = default;

PDFPage::PDFPage(std::shared_ptr<pdf::Source> source, int sourceIndex, const Geometry& geometry)
    : m_source(std::move(source)), m_sourceIndex(sourceIndex), m_geometry(geometry)
{
}

// Leaves the geometry marked unread, so the first geometry() call fetches it from the source.
PDFPage::PDFPage(std::shared_ptr<pdf::Source> source, int sourceIndex)
    : m_source(std::move(source)), m_sourceIndex(sourceIndex), m_geometryRead(false)
{
}

PDFPage::PDFPage(std::shared_ptr<PDFPage> shown, const QTransform& transform, const Geometry& geometry)
    : m_shown(std::move(shown)), m_transform(transform), m_geometry(geometry)
{
}

PDFPage::~PDFPage() = default;

std::shared_ptr<PDFPage> PDFPage::showingPage(const std::shared_ptr<PDFPage>& shown, const QRectF& mediaBox,
                                              const QTransform& transform)
{
    const QRectF media = mediaBox.normalized();
    // Requiring a source of the shown page refuses one that itself shows another, so render() and
    // loadFonts() need to follow m_shown one step only.
    if (!shown || !shown->m_source || media.isEmpty() || !transform.isAffine() || !transform.isInvertible())
        return nullptr;
    Geometry geometry;
    geometry.boxes[0] = media;
    geometry.present[0] = true;
    return std::shared_ptr<PDFPage>(new PDFPage(shown, transform, geometry));
}

std::shared_ptr<PDFPage> PDFPage::fromSinglePageSource(std::shared_ptr<pdf::Source> source)
{
    if (!source)
        return nullptr;
    pdf::ScopedContext c;
    if (!c)
        return nullptr;
    Geometry geometry;
    {
        // The lock ends with this block, before the source is moved into the new page.
        std::lock_guard lock(source->mutex);
        if (!pdf::readGeometry(c.get(), *source, 0, geometry))
            return nullptr;
    }
    return std::shared_ptr<PDFPage>(new PDFPage(std::move(source), 0, geometry));
}

std::shared_ptr<PDFPage> PDFPage::blankPage(const QSizeF& size)
{
    return fromSinglePageSource(pdf::Source::blank(size));
}

std::shared_ptr<PDFPage> PDFPage::fromImage(const QImage& image)
{
    return fromSinglePageSource(pdf::Source::image(image));
}

// The copy shares the source or the shown page but takes the geometry by value. An unread page is
// read here, so the copy starts with its geometry known.
std::shared_ptr<PDFPage> PDFPage::copy() const
{
    if (m_shown)
        return std::shared_ptr<PDFPage>(new PDFPage(m_shown, m_transform, geometry()));
    return std::shared_ptr<PDFPage>(new PDFPage(m_source, m_sourceIndex, geometry()));
}

bool PDFPage::hasPageRef() const { return m_source || m_shown; }

PDFPage::Geometry PDFPage::geometry() const
{
    {
        std::lock_guard lock(m_mutex);
        if (m_geometryRead)
            return m_geometry;
    }
    // Read outside the page's lock, which is never held while waiting for the file's; the first
    // reader's answer is kept.
    Geometry read;
    // Without a context, or when reading fails, `read` has no media box, and keptGeometry() then
    // fills in the default size.
    if (pdf::ScopedContext c; c) {
        std::lock_guard sourceLock(m_source->mutex);
        if (!pdf::readGeometry(c.get(), *m_source, m_sourceIndex, read))
            read = Geometry();
    }
    return keptGeometry(read);
}

PDFPage::Geometry PDFPage::keptGeometry(const Geometry& read) const
{
    std::lock_guard lock(m_mutex);
    // Checked again because two threads may both have read the file. If the first has stored its
    // answer and a setter has changed the rotation since, the second must return that state and
    // not overwrite it.
    if (!m_geometryRead) {
        m_geometry = read;
        // A page whose dictionary cannot be read keeps the default size and renders nothing.
        if (!m_geometry.present[0]) {
            m_geometry.boxes[0] = QRectF(0, 0, 612, 792);
            m_geometry.present[0] = true;
        }
        m_geometryRead = true;
    }
    return m_geometry;
}

QRectF PDFPage::boundsForBox(PDFDisplayBox box) const
{
    const int which = int(box);
    if (which < 0 || which > 4)
        return {};
    const Geometry g = geometry();
    const QRectF media = g.present[0] ? g.boxes[0] : QRectF();
    if (which == 0)
        return media;
    // There is nothing to limit against, and limitedTo() would return the empty media box, so a
    // box that was set is returned as stored.
    if (media.isEmpty())
        return g.present[which] ? g.boxes[which] : QRectF();
    const QRectF crop = g.present[1] ? limitedTo(g.boxes[1], media) : media;
    if (which == 1)
        return crop;
    return g.present[which] ? limitedTo(g.boxes[which], media) : crop;
}

void PDFPage::setBoundsForBox(const QRectF& bounds, PDFDisplayBox box)
{
    const int which = int(box);
    if (which < 0 || which > 4)
        return;
    // Must come before the lock, since geometry() takes the same mutex. It also marks the geometry
    // as read, or a later first read would overwrite the box set here.
    geometry();  // the boxes not set here are the file's
    std::lock_guard lock(m_mutex);
    m_geometry.boxes[which] = normalised(bounds);
    m_geometry.present[which] = true;
}

int PDFPage::rotation() const { return geometry().rotation; }

bool PDFPage::setRotation(int degrees)
{
    if (degrees % 90 != 0)
        return false;
    // The remainder keeps the sign of `degrees`: -90 stays -90 and becomes 270, while 450 becomes
    // 90.
    int r = degrees % 360;
    if (r < 0)
        r += 360;
    geometry();  // the boxes are the file's
    std::lock_guard lock(m_mutex);
    m_geometry.rotation = r;
    return true;
}

QImage PDFPage::imageForBox(PDFDisplayBox box, double scale, const QColor& background) const
{
    return render(boundsForBox(box), rotation() / 90, scale, background);
}

QImage PDFPage::imageForBoxWithAnnotations(PDFDisplayBox box, double scale, const QColor& background) const
{
    return render(boundsForBox(box), rotation() / 90, scale, background, true);
}

QImage PDFPage::imageOfRect(const QRectF& pageRect, double scale, const QColor& background) const
{
    return render(pageRect.normalized(), 0, scale, background);
}

namespace {

// A font that does not load is passed over: drawing the page reports it.
void loadFont(fz_context* ctx, pdf_document* doc, pdf_obj* resources, pdf_obj* font)
{
    // Each font has its own try, so one that fails does not keep loadResourceFonts() from the
    // rest.
    fz_try(ctx) {
        // Only the reference is dropped; MuPDF's store can keep the loaded font for later drawing.
        pdf_drop_font(ctx, pdf_load_font(ctx, doc, resources, font));
    }
    fz_catch(ctx) {
    }
}

void loadResourceFonts(fz_context* ctx, pdf_document* doc, pdf_obj* resources)
{
    pdf_obj* fonts = pdf_dict_get(ctx, resources, PDF_NAME(Font));
    const int count = pdf_dict_len(ctx, fonts);
    for (int i = 0; i < count; ++i)
        loadFont(ctx, doc, resources, pdf_dict_get_val(ctx, fonts, i));
}

}  // namespace

void PDFPage::loadFonts() const
{
    const std::shared_ptr<pdf::Source> source = m_shown ? m_shown->m_source : m_source;
    const int index = m_shown ? m_shown->m_sourceIndex : m_sourceIndex;
    if (!source)
        return;
    pdf::ScopedContext c;
    if (!c)
        return;
    fz_context* ctx = c.get();
    std::lock_guard lock(source->mutex);
    if (source->locked)
        return;
    pdf_document* const doc = source->doc;
    // MuPDF's fz_try is built on setjmp, so a variable changed inside it and used after an error
    // has to be volatile and marked with fz_var.
    pdf_page* volatile page = nullptr;
    fz_var(page);
    fz_try(ctx) {
        page = pdf_load_page(ctx, doc, index);
        loadResourceFonts(ctx, doc, pdf_page_resources(ctx, page));
    }
    fz_always(ctx) {
        fz_drop_page(ctx, reinterpret_cast<fz_page*>(page));
    }
    fz_catch(ctx) {
    }
}

QImage PDFPage::render(const QRectF& rect, int quarterTurns, double scale, const QColor& background,
                       bool annotations) const
{
    // A page showing another draws that page's content through its own transform, clipped to
    // that page's crop box.
    const PDFPage* const content = m_shown ? m_shown.get() : this;
    // Written as !(scale > 0) so that NaN is refused as well.
    if (!content->m_source || rect.isEmpty() || !(scale > 0) || !std::isfinite(scale))
        return {};
    const fz_matrix contentToPage = m_shown ? fz_matrix{float(m_transform.m11()), float(m_transform.m12()),
                                                        float(m_transform.m21()), float(m_transform.m22()),
                                                        float(m_transform.dx()), float(m_transform.dy())}
                                            : fz_identity;
    // Has to be asked before the source is locked below: the shown page's boxes may still be
    // unread, and reading them locks that same source.
    const QRectF clip = m_shown ? m_shown->boundsForBox(PDFDisplayBox::CropBox) : QRectF();
    const std::shared_ptr<pdf::Source>& source = content->m_source;
    const int sourceIndex = content->m_sourceIndex;
    const double w0 = rect.width() * scale;
    const double h0 = rect.height() * scale;
    // A quarter or three-quarter turn swaps the sides: 612 x 792 at scale 2 is 1224 x 1584
    // unturned and 1584 x 1224 turned. w0 and h0 stay unturned for the matrices below.
    const bool turned = quarterTurns % 2 == 1;
    const double wd = turned ? h0 : w0;
    const double hd = turned ? w0 : h0;
    // Tested on the doubles, before the conversion to int could overflow.
    if (!(wd <= kMaxRenderSide && hd <= kMaxRenderSide))
        return {};
    const int width = std::max(1, pixelsFor(wd));
    const int height = std::max(1, pixelsFor(hd));
    if (int64_t(width) * height > kMaxRenderPixels)
        return {};

    // Page space (y up) to pixels of the unturned image (y down), then the quarter turns
    // clockwise within the image.
    const fz_matrix toPixels = {float(scale), 0, 0, float(-scale), float(-rect.left() * scale),
                                float((rect.top() + rect.height()) * scale)};
    fz_matrix turn = fz_identity;
    switch (quarterTurns) {
    // This maps (x, y) to (h0 - y, x): the unturned top left corner goes to the top right, and the
    // bottom left to the top left.
    case 1: turn = {0, 1, -1, 0, float(h0), 0}; break;
    case 2: turn = {-1, 0, 0, -1, float(w0), float(h0)}; break;
    case 3: turn = {0, -1, 1, 0, 0, float(w0)}; break;
    default: break;
    }
    // fz_concat applies its first matrix first: shown page to this page, then to pixels, then the
    // turn.
    const fz_matrix placement = fz_concat(contentToPage, fz_concat(toPixels, turn));

    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    uchar* const bits = result.bits();
    const qsizetype bytesPerLine = result.bytesPerLine();
    const QRgb under = background.rgba();
    const uint bgA = uint(qAlpha(under));
    // Premultiplied once here for the blend below; white at alpha 128 becomes 128 in each channel.
    const uint bgR = uint(qRed(under)) * bgA / 255;
    const uint bgG = uint(qGreen(under)) * bgA / 255;
    const uint bgB = uint(qBlue(under)) * bgA / 255;

    pdf::ScopedContext c;
    if (!c)
        return {};
    fz_context* ctx = c.get();
    // Pages of one file share its MuPDF document, so drawing them takes turns. `locked` is read
    // under the same mutex.
    std::lock_guard lock(source->mutex);
    if (source->locked)
        return {};
    pdf_page* volatile page = nullptr;
    fz_pixmap* volatile pixmap = nullptr;
    fz_device* volatile device = nullptr;
    fz_path* volatile clipPath = nullptr;
    fz_var(page);
    fz_var(pixmap);
    fz_var(device);
    fz_var(clipPath);
    volatile bool ok = true;
    fz_try(ctx) {
        page = pdf_load_page(ctx, source->doc, sourceIndex);
        // MuPDF runs content through the page's own transform (media box origin, /Rotate);
        // undo it, since this page object keeps its own rotation and boxes.
        fz_rect mediabox;
        fz_matrix pageTransform;
        pdf_page_transform(ctx, page, &mediabox, &pageTransform);
        const fz_matrix ctm = fz_concat(fz_invert_matrix(pageTransform), placement);
        pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), width, height, nullptr, 1);
        fz_clear_pixmap(ctx, pixmap);
        device = fz_new_draw_device(ctx, fz_identity, pixmap);
        if (!clip.isEmpty()) {
            clipPath = fz_new_path(ctx);
            fz_rectto(ctx, clipPath, float(clip.left()), float(clip.top()), float(clip.left() + clip.width()),
                      float(clip.top() + clip.height()));
            // The clip is in the shown page's page space, so it takes `placement` and not `ctm`,
            // which also undoes MuPDF's page transform. It stays in force for annotations and is
            // popped before the device closes.
            fz_clip_path(ctx, device, clipPath, 0, placement, fz_infinite_rect);
        }
        pdf_run_page_contents(ctx, page, device, ctm, nullptr);
        if (annotations) {
            pdf_run_page_annots(ctx, page, device, ctm, nullptr);
            pdf_run_page_widgets(ctx, page, device, ctm, nullptr);
        }
        if (clipPath)
            fz_pop_clip(ctx, device);
        fz_close_device(ctx, device);
        // MuPDF's premultiplied RGBA over the background, into Qt's premultiplied ARGB words.
        const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
        const ptrdiff_t stride = fz_pixmap_stride(ctx, pixmap);
        for (int y = 0; y < height; ++y) {
            const unsigned char* in = samples + y * stride;
            QRgb* out = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
            for (int x = 0; x < width; ++x, in += 4) {
                // The background shows through by what the drawing leaves uncovered. Half-covering
                // black (alpha 128) over opaque white keeps 127, giving grey 127 with alpha 255; a
                // transparent background adds nothing.
                const uint keep = 255 - in[3];
                out[x] = qRgba(int(in[0] + bgR * keep / 255), int(in[1] + bgG * keep / 255),
                               int(in[2] + bgB * keep / 255), int(in[3] + bgA * keep / 255));
            }
        }
    }
    // Runs after success and failure alike; whatever was not yet created is still null, which
    // MuPDF's drop functions accept.
    fz_always(ctx) {
        fz_drop_path(ctx, clipPath);
        fz_drop_device(ctx, device);
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_page(ctx, reinterpret_cast<fz_page*>(page));
    }
    fz_catch(ctx) {
        ok = false;
    }
    if (!ok)
        return {};
    return result;
}

}  // namespace orlo
