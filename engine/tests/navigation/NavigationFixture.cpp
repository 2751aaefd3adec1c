/*
 * Builds PDF documents in memory and gives tests access to their objects. Text in PDF syntax is
 * parsed into a direct object, which can then be added, put in place of another or given stream
 * data; path lookups and printing read the result back. The fixture holds the references it
 * creates until it is destroyed, so callers get borrowed pointers and must not drop them. Errors
 * caught around the library calls become test failures, after which a returned pointer may be
 * null.
 */
#include "NavigationFixture.h"

#include "core/document/VTQEngineContext.h"
#include "support/FixtureFolder.h"

#include <cstring>

TestDocument::TestDocument(int pages)
{
    EXPECT_TRUE(m_doc.CreateNewDocument());
    fz_context* c = ctx();
    pdf_document* d = pdf();
    fz_try(c) {
        for (int i = 0; i < pages; ++i) {
            pdf_obj* page = pdf_add_page(c, d, fz_make_rect(0, 0, 200, 200), 0, nullptr, nullptr);
            // A position of -1 appends the page. The document takes its own reference, so the one
            // from pdf_add_page is dropped afterwards.
            pdf_insert_page(c, d, -1, page);
            pdf_drop_obj(c, page);
        }
    }
    fz_catch(c) {
        ADD_FAILURE() << "cannot add pages: " << fz_caught_message(c);
    }
}

TestDocument::~TestDocument()
{
    // The destructor body runs before m_doc is destroyed, so the objects are released while their
    // document still exists.
    for (pdf_obj* obj : m_kept)
        pdf_drop_obj(ctx(), obj);
}

fz_context* TestDocument::ctx() const
{
    return vtq::ctx();
}

pdf_obj* TestDocument::parse(const std::string& text)
{
    fz_context* c = ctx();
    // fz_try is built on setjmp, so a local changed inside the block must be volatile to have a
    // defined value after an error.
    pdf_obj* volatile obj = nullptr;
    fz_stream* volatile stream = nullptr;
    pdf_lexbuf lexbuf;
    pdf_lexbuf_init(c, &lexbuf, PDF_LEXBUF_SMALL);
    fz_try(c) {
        stream = fz_open_memory(c, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        obj = pdf_parse_stm_obj(c, pdf(), stream, &lexbuf);
    }
    // Runs with or without an error. The stream may still be null if opening it failed, which
    // fz_drop_stream accepts.
    fz_always(c) {
        fz_drop_stream(c, stream);
        pdf_lexbuf_fin(c, &lexbuf);
    }
    fz_catch(c) {
        ADD_FAILURE() << "cannot parse " << text << ": " << fz_caught_message(c);
    }
    if (obj)
        m_kept.push_back(static_cast<pdf_obj*>(obj));
    return obj;
}

pdf_obj* TestDocument::add(const std::string& text)
{
    pdf_obj* obj = parse(text);
    fz_context* c = ctx();
    pdf_obj* volatile ref = nullptr;
    fz_try(c) {
        ref = pdf_add_object(c, pdf(), obj);
    }
    fz_catch(c) {
        ADD_FAILURE() << "cannot add " << text;
    }
    if (ref)
        m_kept.push_back(static_cast<pdf_obj*>(ref));
    return ref;
}

void TestDocument::update(pdf_obj* ref, const std::string& text)
{
    pdf_obj* obj = parse(text);
    fz_context* c = ctx();
    fz_try(c) {
        // The object number stays and its content is replaced, so references written earlier now
        // lead to the new object.
        pdf_update_object(c, pdf(), pdf_to_num(c, ref), obj);
    }
    fz_catch(c) {
        ADD_FAILURE() << "cannot update " << text;
    }
}

pdf_obj* TestDocument::addStream(const std::string& dict, const std::string& data)
{
    pdf_obj* ref = add(dict);
    fz_context* c = ctx();
    fz_buffer* volatile buffer = nullptr;
    fz_try(c) {
        buffer = fz_new_buffer_from_copied_data(c, reinterpret_cast<const unsigned char*>(data.data()), data.size());
        // The final 0 says that the data is not compressed already.
        pdf_update_stream(c, pdf(), ref, buffer, 0);
    }
    fz_always(c) {
        fz_drop_buffer(c, buffer);
    }
    fz_catch(c) {
        ADD_FAILURE() << "cannot add stream";
    }
    return ref;
}

pdf_obj* TestDocument::catalog()
{
    return at(nullptr, "Root");
}

void TestDocument::putAnnots(const std::vector<pdf_obj*>& annots)
{
    pdf_obj* first = pdf_resolve_indirect(ctx(), page(0));
    // Puts a new array in place of any earlier /Annots. The page owns it, so it is not dropped
    // here; the size is just room to start with.
    pdf_obj* array = pdf_dict_put_array(ctx(), first, PDF_NAME(Annots), int(annots.size()));
    for (pdf_obj* a : annots)
        pdf_array_push(ctx(), array, a);
}

pdf_obj* TestDocument::page(int index)
{
    fz_context* c = ctx();
    pdf_obj* volatile page = nullptr;
    fz_try(c) {
        page = pdf_lookup_page_obj(c, pdf(), index);
    }
    fz_catch(c) {
        ADD_FAILURE() << "no page " << index;
    }
    return page;
}

int TestDocument::num(pdf_obj* obj)
{
    // 0 stands for a direct object or none at all, since object 0 is reserved for the head of the
    // free list.
    return pdf_is_indirect(ctx(), obj) ? pdf_to_num(ctx(), obj) : 0;
}

pdf_obj* TestDocument::at(pdf_obj* obj, const std::string& path)
{
    fz_context* c = ctx();
    pdf_obj* volatile found = nullptr;
    fz_try(c) {
        // Without a starting object the path begins at the trailer, which is how catalog finds
        // Root.
        found = pdf_dict_getp(c, obj ? obj : pdf_trailer(c, pdf()), path.c_str());
    }
    fz_catch(c) {
        ADD_FAILURE() << "cannot read " << path;
    }
    return found;
}

std::string TestDocument::print(pdf_obj* obj)
{
    if (!obj)
        return "(none)";
    fz_context* c = ctx();
    char* volatile text = nullptr;
    size_t length = 0;
    fz_try(c) {
        // Given no buffer, the function allocates one, hence the fz_free below. The two flags ask
        // for tight and ASCII-only output, so a string with bytes above 127 is printed in
        // hexadecimal.
        text = pdf_sprint_obj(c, nullptr, 0, &length, obj, 1, 1);
    }
    fz_catch(c) {
        return "(error)";
    }
    std::string out(text, length);
    fz_free(c, text);
    return out;
}

void TestDocument::setCatalog(const std::string& key, pdf_obj* value)
{
    fz_context* c = ctx();
    fz_try(c) {
        pdf_dict_puts(c, catalog(), key.c_str(), value);
    }
    fz_catch(c) {
        ADD_FAILURE() << "cannot set " << key;
    }
}

void TestDocument::save(const std::filesystem::path& file, _VTQPDFDocumentSaveType type)
{
    EXPECT_TRUE(m_doc.SaveAsCopy(file.c_str(), type, 0)) << file;
}

std::vector<unsigned short> utf16(const std::u16string& text)
{
    // Units are copied as they are: a surrogate pair stays two units, and no terminator is added.
    return std::vector<unsigned short>(text.begin(), text.end());
}

std::string qpdfJson(const std::filesystem::path& file, const std::vector<std::string>& keys)
{
    std::vector<std::string> argv{"qpdf", "--json=2"};
    for (const std::string& key : keys)
        argv.push_back("--json-key=" + key);
    argv.push_back(file.string());
    const orlo::test::ToolResult result = orlo::test::runTool(argv);
    // qpdf also exits with a code other than 0 when it has only warnings, so those fail the test
    // too.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return result.output;
}
