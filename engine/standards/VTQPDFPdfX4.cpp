#include "standards/VTQPDFPdfX4.h"

#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "standards/VTQPDFAMetaData.h"
#include "standards/VTQPDFAObjectWalk.h"
#include "standards/VTQPDFAPageSteps.h"
#include "standards/VTQPDFPdfX4Color.h"
#include "standards/VTQPDFPdfX4Font.h"
#include "standards/VTQStandardIdentity.h"

#include <lcms2.h>
#include <mupdf/pdf.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kRegistry = "http://www.color.org";

// The six texts of the Info dictionary the packet carries, in UTF-8.
constexpr std::array<const char*, 6> kInfoKeys = {"Title", "Author", "Subject", "Keywords", "Creator", "Producer"};
enum { Title, Author, Subject, Keywords, Creator, Producer };

std::string textOf(fz_context* ctx, pdf_obj* dict, const char* key)
{
    pdf_obj* value = pdf_dict_gets(ctx, dict, key);
    return pdf_is_string(ctx, value) ? pdf_to_text_string(ctx, value) : std::string();
}

void line(std::string& out, int indent, const std::string& text)
{
    out += std::string(size_t(indent), ' ') + text + "\n";
}

void element(std::string& out, int indent, const char* tag, const std::string& value)
{
    line(out, indent, std::string("<") + tag + ">" + value + "</" + tag + ">");
}

void alternative(std::string& out, const char* tag, const char* container, const std::string& value)
{
    line(out, 9, std::string("<") + tag + ">");
    line(out, 12, std::string("<") + container + ">");
    line(out, 15, "<rdf:li xml:lang=\"x-default\">" + value + "</rdf:li>");
    line(out, 12, std::string("</") + container + ">");
    line(out, 9, std::string("</") + tag + ">");
}

// The packet's facts beside the Info texts: both dates as PDF dates and the two identifiers.
struct PacketFacts {
    std::string created, modified, documentID, instanceID;
};

std::string packetOf(const std::array<std::string, 6>& texts, const PacketFacts& facts)
{
    const std::string xmpDate = GetXMPDate(facts.modified);
    std::string out;
    line(out, 0, "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>");
    line(out, 0, "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Adobe XMP Core 5.6-c016 91.163616, 2018/10/29-16:58:49        \">");
    line(out, 0, "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">");
    line(out, 2, "<rdf:Description rdf:about=\"\"");
    for (const char* ns : {"xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"", "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"",
                           "xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\"", "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"",
                           "xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\"",
                           "xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\"",
                           "xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\""})
        line(out, 8, ns);
    line(out, 8, "xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\">");
    element(out, 9, "xmp:CreateDate", GetXMPDate(facts.created));
    if (!texts[Creator].empty())
        element(out, 9, "xmp:CreatorTool", Getlabellanguage(texts[Creator]));
    element(out, 9, "xmp:ModifyDate", xmpDate);
    element(out, 9, "xmp:MetadataDate", xmpDate);
    if (!texts[Keywords].empty())
        element(out, 9, "pdf:Keywords", Getlabellanguage(texts[Keywords]));
    element(out, 9, "pdf:Producer", Getlabellanguage(texts[Producer]));
    element(out, 4, "dc:format", "application/pdf");
    if (!texts[Title].empty())
        alternative(out, "dc:title", "rdf:Alt", Getlabellanguage(texts[Title]));
    if (!texts[Author].empty())
        alternative(out, "dc:creator", "rdf:Seq", Getlabellanguage(texts[Author]));
    if (!texts[Subject].empty())
        alternative(out, "dc:description", "rdf:Alt", Getlabellanguage(texts[Subject]));
    element(out, 4, "xmpMM:DocumentID", facts.documentID);
    element(out, 4, "xmpMM:InstanceID", facts.instanceID);
    element(out, 4, "xmpMM:RenditionClass", "default");
    element(out, 4, "xmpMM:VersionID", "1");
    element(out, 4, "pdf:Trapped", "False");
    element(out, 4, "pdfxid:GTS_PDFXVersion", "PDF/X-4");
    line(out, 4, "<pdfaExtension:schemas>");
    line(out, 6, "<rdf:Bag>");
    line(out, 8, "<rdf:li rdf:parseType=\"Resource\">");
    element(out, 10, "pdfaSchema:namespaceURI", "http://ns.adobe.com/pdf/1.3/");
    element(out, 10, "pdfaSchema:prefix", "pdf");
    element(out, 10, "pdfaSchema:schema", "Adobe PDF Schema");
    line(out, 10, "<pdfaSchema:property>");
    line(out, 12, "<rdf:Seq>");
    line(out, 14, "<rdf:li rdf:parseType=\"Resource\">");
    element(out, 16, "pdfaProperty:category", "internal");
    element(out, 16, "pdfaProperty:description",
            "A name object indicating whether the document has been modified to include trapping information");
    element(out, 16, "pdfaProperty:name", "Trapped");
    element(out, 16, "pdfaProperty:valueType", "Text");
    line(out, 14, "</rdf:li>");
    line(out, 12, "</rdf:Seq>");
    line(out, 10, "</pdfaSchema:property>");
    line(out, 8, "</rdf:li>");
    line(out, 6, "</rdf:Bag>");
    line(out, 4, "</pdfaExtension:schemas>");
    line(out, 2, "</rdf:Description>");
    line(out, 0, "</rdf:RDF>");
    line(out, 0, "</x:xmpmeta>");
    return out;
}

// The Info dictionary with a fresh modification date, the document's own creation date and
// title, this application as producer and no empty texts; the packet that says the same, with
// the document's identifier and a new instance. False without a catalog.
bool GenerateMetaData(pdf_document* document, std::string& packet)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document)
        return false;
    return vtq::guarded(ctx, [&] {
        pdf_obj* trailer = pdf_trailer(ctx, document);
        if (!pdf_is_dict(ctx, pdf_dict_get(ctx, trailer, PDF_NAME(Root))))
            fz_throw(ctx, FZ_ERROR_GENERIC, "no catalog");
        pdf_obj* info = pdf_dict_get(ctx, trailer, PDF_NAME(Info));
        if (!pdf_is_dict(ctx, info)) {
            info = pdf_add_new_dict(ctx, document, 8);
            pdf_dict_put_drop(ctx, trailer, PDF_NAME(Info), info);
        }
        std::array<std::string, 6> texts;
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i] = textOf(ctx, info, kInfoKeys[i]);
        // The zone written is the machine's own: a fixed one would misdate every file made
        // elsewhere.
        PacketFacts facts;
        facts.modified = GetDate();
        pdf_obj* created = pdf_dict_get(ctx, info, PDF_NAME(CreationDate));
        if (pdf_is_string(ctx, created))
            facts.created = NormalisedPDFDate(std::string(pdf_to_str_buf(ctx, created), pdf_to_str_len(ctx, created)));
        if (facts.created.empty())
            facts.created = facts.modified;
        pdf_dict_put_string(ctx, info, PDF_NAME(ModDate), facts.modified.data(), facts.modified.size());
        pdf_dict_put_string(ctx, info, PDF_NAME(CreationDate), facts.created.data(), facts.created.size());
        texts[Producer] = VTQStandardProducer();
        if (texts[Creator].empty())
            texts[Creator] = texts[Producer];
        facts.documentID = VTQStandardDocumentID(document);
        facts.instanceID = VTQNewInstanceID();
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].empty())
                pdf_dict_dels(ctx, info, kInfoKeys[i]);
            else
                pdf_dict_puts_drop(ctx, info, kInfoKeys[i], pdf_new_text_string(ctx, texts[i].c_str()));
        }
        packet = packetOf(texts, facts);
    });
}

void storeMetadata(fz_context* ctx, pdf_document* document, const std::string& packet)
{
    pdf_obj* catalog = VTQCatalog(ctx, document);
    pdf_obj* stream = pdf_dict_get(ctx, catalog, PDF_NAME(Metadata));
    fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(packet.data()),
                                                       packet.size());
    fz_try(ctx) {
        if (pdf_is_stream(ctx, stream)) {
            pdf_update_stream(ctx, document, stream, buffer, 0);
        } else {
            stream = pdf_add_stream(ctx, document, buffer, nullptr, 0);
            pdf_dict_put_drop(ctx, catalog, PDF_NAME(Metadata), stream);
        }
        pdf_dict_del(ctx, stream, PDF_NAME(Filter));
        pdf_dict_del(ctx, stream, PDF_NAME(DecodeParms));
        pdf_dict_put(ctx, stream, PDF_NAME(Subtype), PDF_NAME(XML));
        pdf_dict_put(ctx, stream, PDF_NAME(Type), PDF_NAME(Metadata));
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

pdf_obj* boxOf(fz_context* ctx, pdf_obj* page, pdf_obj* key)
{
    pdf_obj* box = pdf_dict_get(ctx, page, key);
    return pdf_is_array(ctx, box) && pdf_array_len(ctx, box) == 4 ? box : nullptr;
}

// The trim box of every page from its media, bleed and crop boxes. A page that takes its media
// box from the page tree gets that box written on itself. False at the first page without a
// four-number media box; the pages before it keep their changes.
bool GenerateBoundingBoxes(pdf_document* document)
{
    fz_context* ctx = vtq::ctx();
    return VTQForEachPage(document, [&](int, pdf_obj* page) {
        volatile bool ok = false;
        vtq::guarded(ctx, [&] {
            pdf_obj* media = pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox));
            if (!pdf_is_array(ctx, media) || pdf_array_len(ctx, media) != 4)
                return;
            if (!pdf_dict_get(ctx, page, PDF_NAME(MediaBox)))
                pdf_dict_put_drop(ctx, page, PDF_NAME(MediaBox), pdf_copy_array(ctx, media));
            const fz_rect m = pdf_to_rect(ctx, media);
            if (boxOf(ctx, page, PDF_NAME(TrimBox)) && boxOf(ctx, page, PDF_NAME(ArtBox)))
                pdf_dict_del(ctx, page, PDF_NAME(ArtBox));
            fz_rect trim = m;
            pdf_obj* crop = boxOf(ctx, page, PDF_NAME(CropBox));
            if (pdf_obj* bleed = boxOf(ctx, page, PDF_NAME(BleedBox))) {
                const fz_rect b = pdf_to_rect(ctx, bleed);
                const fz_rect c = crop ? pdf_to_rect(ctx, crop) : m;
                if (fz_contains_rect(m, b) && fz_contains_rect(c, b))
                    trim = fz_intersect_rect(trim, b);
                else
                    pdf_dict_del(ctx, page, PDF_NAME(BleedBox));
            }
            if (crop) {
                const fz_rect c = pdf_to_rect(ctx, crop);
                if (fz_contains_rect(m, c))
                    trim = fz_intersect_rect(trim, c);
                else
                    pdf_dict_del(ctx, page, PDF_NAME(CropBox));
            }
            pdf_obj* box = pdf_dict_put_array(ctx, page, PDF_NAME(TrimBox), 4);
            for (float v : {trim.x0, trim.y0, trim.x1, trim.y1})
                pdf_array_push_real(ctx, box, v);
            ok = true;
        });
        return bool(ok);
    });
}

void DeleteAllAction(fz_context* ctx, pdf_document* document)
{
    pdf_obj* catalog = VTQCatalog(ctx, document);
    pdf_dict_del(ctx, pdf_dict_get(ctx, catalog, PDF_NAME(Names)), PDF_NAME(JavaScript));
    pdf_dict_dels(ctx, catalog, "OpenAction");
    pdf_dict_del(ctx, catalog, PDF_NAME(AA));
    VTQForEachPage(document, [&](int, pdf_obj* page) {
        return vtq::guarded(ctx, [&] { pdf_dict_del(ctx, page, PDF_NAME(AA)); });
    });
    pdf_dict_del(ctx, catalog, PDF_NAME(Outlines));
}

void HandleLayer(fz_context* ctx, pdf_document* document)
{
    pdf_obj* properties = pdf_dict_get(ctx, VTQCatalog(ctx, document), PDF_NAME(OCProperties));
    if (!pdf_is_dict(ctx, properties))
        return;
    pdf_obj* config = pdf_add_new_dict(ctx, document, 2);
    pdf_dict_put(ctx, config, PDF_NAME(BaseState), PDF_NAME(ON));
    pdf_dict_put_text_string(ctx, config, PDF_NAME(Name), "Default");
    pdf_dict_put_drop(ctx, properties, PDF_NAME(D), config);
}

bool isSubtype(fz_context* ctx, pdf_obj* annot, const char* name)
{
    pdf_obj* subtype = pdf_dict_get(ctx, annot, PDF_NAME(Subtype));
    return pdf_is_name(ctx, subtype) && std::string(pdf_to_name(ctx, subtype)) == name;
}

// Whether PDF/X-4 lets the annotation stay: a link (it prints nothing), a printer's mark or trap
// network, one hidden and not printed, or one wholly outside the area that is printed (the bleed
// box, else the trim box). Form fields go with the form.
bool keptInPdfX(fz_context* ctx, pdf_obj* page, pdf_obj* annot)
{
    if (isSubtype(ctx, annot, "Widget"))
        return false;
    if (isSubtype(ctx, annot, "Link") || isSubtype(ctx, annot, "PrinterMark") || isSubtype(ctx, annot, "TrapNet"))
        return true;
    const int flags = pdf_dict_get_int(ctx, annot, PDF_NAME(F));
    if ((flags & PDF_ANNOT_IS_HIDDEN) && !(flags & PDF_ANNOT_IS_PRINT))
        return true;
    pdf_obj* area = boxOf(ctx, page, PDF_NAME(BleedBox));
    if (!area)
        area = boxOf(ctx, page, PDF_NAME(TrimBox));
    if (!area)
        return false;
    const fz_rect printed = pdf_to_rect(ctx, area);
    const fz_rect rect = pdf_to_rect(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Rect)));
    return fz_is_empty_rect(fz_intersect_rect(printed, rect));
}

// Drops the page's annotations PDF/X-4 does not allow and counts them by subtype in `removed`.
// A pop-up stays with its parent and is not counted on its own; a kept annotation loses its
// additional actions, which no press runs.
void filterAnnotations(fz_context* ctx, pdf_document* document, pdf_obj* page, std::map<std::string, int>& removed)
{
    pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
    if (!pdf_is_array(ctx, annots)) {
        pdf_dict_del(ctx, page, PDF_NAME(Annots));
        return;
    }
    std::set<int> gone;
    pdf_obj* kept = pdf_new_array(ctx, document, pdf_array_len(ctx, annots));
    fz_try(ctx) {
        std::vector<pdf_obj*> popups;
        for (int i = 0, n = pdf_array_len(ctx, annots); i < n; ++i) {
            pdf_obj* ref = pdf_array_get(ctx, annots, i);
            pdf_obj* annot = pdf_resolve_indirect(ctx, ref);
            if (!pdf_is_dict(ctx, annot))
                continue;
            if (isSubtype(ctx, annot, "Popup")) {
                popups.push_back(ref);
                continue;
            }
            if (keptInPdfX(ctx, page, annot)) {
                pdf_dict_del(ctx, annot, PDF_NAME(AA));
                pdf_array_push(ctx, kept, ref);
                continue;
            }
            pdf_obj* subtype = pdf_dict_get(ctx, annot, PDF_NAME(Subtype));
            ++removed[pdf_is_name(ctx, subtype) ? pdf_to_name(ctx, subtype) : "Unknown"];
            if (pdf_is_indirect(ctx, ref))
                gone.insert(pdf_to_num(ctx, ref));
        }
        for (pdf_obj* ref : popups) {
            pdf_obj* parent = pdf_dict_get(ctx, pdf_resolve_indirect(ctx, ref), PDF_NAME(Parent));
            if (!pdf_is_indirect(ctx, parent) || !gone.count(pdf_to_num(ctx, parent)))
                pdf_array_push(ctx, kept, ref);
        }
        if (pdf_array_len(ctx, kept) > 0)
            pdf_dict_put(ctx, page, PDF_NAME(Annots), kept);
        else
            pdf_dict_del(ctx, page, PDF_NAME(Annots));
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, kept);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

void unfilterPropertiesMetadata(fz_context* ctx, pdf_document* document, pdf_obj* page)
{
    pdf_obj* properties = pdf_dict_getp(ctx, page, "Resources/Properties");
    for (int i = 0, n = pdf_dict_len(ctx, properties); i < n; ++i) {
        pdf_obj* metadata = pdf_dict_get(ctx, pdf_dict_get_val(ctx, properties, i), PDF_NAME(Metadata));
        if (!pdf_is_stream(ctx, metadata))
            continue;
        fz_buffer* buffer = pdf_load_stream(ctx, metadata);
        fz_try(ctx) {
            pdf_update_stream(ctx, document, metadata, buffer, 0);
            pdf_dict_del(ctx, metadata, PDF_NAME(Filter));
            pdf_dict_del(ctx, metadata, PDF_NAME(DecodeParms));
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, buffer);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }
}

}  // namespace

std::string& VTQPDFPdfX4::Info()
{
    static std::string info;
    return info;
}

std::map<std::string, int>& VTQPDFPdfX4::SeparationMap()
{
    static std::map<std::string, int> map;
    return map;
}

VTQPDFPdfX4::~VTQPDFPdfX4()
{
    SeparationMap().clear();
    if (m_transform)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(m_transform));
    Info().clear();
}

int32_t VTQPDFPdfX4::GeneratePDFX4()
{
    fz_context* ctx = vtq::ctx();
    if (!m_document)
        return NoDocument;
    if (!m_intent.data || m_intent.size == 0)
        return NoOutputIntent;
    pdf_document* document = m_document->GetDocument();
    if (!ctx || !document || !pdf_is_dict(ctx, VTQCatalog(ctx, document)))
        return NoDocument;

    // Colour set-up: sRGB to the output profile's CMYK.
    if (m_intent.size > 0xFFFFFFFFu)
        return ColourSetupFailed;
    cmsHPROFILE output = cmsOpenProfileFromMem(m_intent.data, cmsUInt32Number(m_intent.size));
    if (!output)
        return ColourSetupFailed;
    char description[256] = {};
    if (cmsGetProfileInfoASCII(output, cmsInfoDescription, "en", "US", description, sizeof description) > 0)
        Info() = description;
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    if (!srgb) {
        cmsCloseProfile(output);
        return ColourSetupFailed;
    }
    if (m_transform)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(m_transform));
    // Black point compensation maps sRGB's black onto the press's darkest ink rather than clipping
    // the shadows into it, as prepress tools and Ghostscript convert by default.
    // 8-bit samples in, 16-bit inks out: Little CMS then runs whole rows through its optimised
    // interpolation, where a floating-point output takes the slow general pipeline pixel by pixel,
    // and 16 bits keep vector colours as exact as the file writes them.
    m_transform = cmsCreateTransform(srgb, TYPE_RGB_8, output, TYPE_CMYK_16, INTENT_PERCEPTUAL,
                                     cmsFLAGS_BLACKPOINTCOMPENSATION);
    cmsCloseProfile(srgb);
    cmsCloseProfile(output);
    if (!m_transform)
        return ColourSetupFailed;

    std::string packet;
    if (!GenerateMetaData(document, packet))
        return NoMetadata;
    if (!vtq::guarded(ctx, [&] { storeMetadata(ctx, document, packet); }))
        return NoMetadata;
    if (!GenerateBoundingBoxes(document))
        return NoPageBoxes;
    vtq::guarded(ctx, [&] { pdf_dict_del(ctx, VTQCatalog(ctx, document), PDF_NAME(AcroForm)); });

    m_removed.clear();
    void* transform = m_transform;
    VTQForEachPage(document, [&](int, pdf_obj* page) {
        vtq::guarded(ctx, [&] {
            filterAnnotations(ctx, document, page, m_removed);
            pdf_dict_del(ctx, page, PDF_NAME(Group));
            unfilterPropertiesMetadata(ctx, document, page);
        });
        VTQPageObjectList objects;
        VTQBuildPageObjects(ctx, document, page, objects);
        VTQPdfX4ConvertImage(transform, objects, document);
        // Written whole, so that no kept bytes carry an RGB colour.
        VTQPDFPageContentGenerator generator(document, page, &objects);
        generator.DirtyAllObject();
        generator.SetCmykTransform(
            [transform](const float rgb[3], float cmyk[4]) { return VTQPdfX4ColorToCMYK(transform, rgb, cmyk); });
        generator.GenerateContent();
        return true;
    });
    VTQEmbedAllFonts(m_document);

    vtq::guarded(ctx, [&] {
        DeleteAllAction(ctx, document);
        HandleLayer(ctx, document);
    });
    WriteInfo();
    return Converted;
}

void VTQPDFPdfX4::WriteInfo()
{
    fz_context* ctx = vtq::ctx();
    pdf_document* document = m_document ? m_document->GetDocument() : nullptr;
    if (!ctx || !document)
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* catalog = VTQCatalog(ctx, document);
        if (!pdf_is_dict(ctx, catalog))
            return;
        pdf_obj* list = pdf_add_new_array(ctx, document, 1);
        pdf_dict_put_drop(ctx, catalog, PDF_NAME(OutputIntents), list);
        pdf_obj* intent = pdf_add_new_dict(ctx, document, 7);
        pdf_array_push_drop(ctx, list, intent);
        pdf_dict_put_text_string(ctx, intent, PDF_NAME(Info), Info().c_str());
        pdf_dict_put_text_string(ctx, intent, PDF_NAME(OutputConditionIdentifier), "Custom");
        pdf_dict_puts_drop(ctx, intent, "RegistryName", pdf_new_text_string(ctx, kRegistry));
        pdf_dict_put_text_string(ctx, intent, PDF_NAME(OutputCondition), "Commercial and specialty printing");
        pdf_dict_put(ctx, intent, PDF_NAME(S), PDF_NAME(GTS_PDFX));
        pdf_dict_put(ctx, intent, PDF_NAME(Type), PDF_NAME(OutputIntent));
        if (m_intent.data && m_intent.size > 0) {
            fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, m_intent.data, size_t(m_intent.size));
            pdf_obj* volatile profile = nullptr;
            fz_try(ctx) {
                profile = pdf_add_stream(ctx, document, buffer, nullptr, 0);
                pdf_dict_put_int(ctx, profile, PDF_NAME(N), 4);
                pdf_dict_put_drop(ctx, profile, PDF_NAME(Range), [&] {
                    pdf_obj* range = pdf_new_array(ctx, document, 8);
                    for (int i = 0; i < 8; ++i)
                        pdf_array_push_int(ctx, range, i % 2);
                    return range;
                }());
                pdf_dict_put(ctx, intent, PDF_NAME(DestOutputProfile), profile);
            }
            fz_always(ctx) {
                fz_drop_buffer(ctx, buffer);
                pdf_drop_obj(ctx, profile);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
        }
        pdf_obj* trailer = pdf_trailer(ctx, document);
        pdf_obj* info = pdf_dict_get(ctx, trailer, PDF_NAME(Info));
        if (!pdf_is_dict(ctx, info)) {
            info = pdf_add_new_dict(ctx, document, 2);
            pdf_dict_put_drop(ctx, trailer, PDF_NAME(Info), info);
        }
        pdf_dict_puts_drop(ctx, info, "GTS_PDFXVersion", pdf_new_text_string(ctx, "PDF/X-4"));
        pdf_dict_puts_drop(ctx, info, "Trapped", pdf_new_name(ctx, "False"));
    });
}

bool VTQPDFPdfX4::IsPDFX4() const
{
    fz_context* ctx = vtq::ctx();
    pdf_document* document = m_document ? m_document->GetDocument() : nullptr;
    if (!ctx || !document)
        return false;
    volatile bool is = false;
    vtq::guarded(ctx, [&] {
        pdf_obj* value = pdf_dict_getp(ctx, pdf_trailer(ctx, document), "Info/GTS_PDFXVersion");
        is = pdf_is_string(ctx, value) && std::string(pdf_to_str_buf(ctx, value), pdf_to_str_len(ctx, value)) == "PDF/X-4";
    });
    return is;
}
