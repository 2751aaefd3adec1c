/*
 * Parses a form XObject into page objects, lets FormGenerator write it back, and checks what the
 * stored stream and dictionary look like afterwards. FormFixture builds a fresh MuPDF document
 * with one deflated form, and the tests read it either decoded or exactly as stored. The remaining
 * tests cover the names given to resources and the rectangle worked out from objects and their
 * clips. The generator works on the fixture's document and the parsed form, so both have to
 * outlive it.
 */
#include "core/content/FormGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "support/NumberText.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdio>
#include <string>

namespace {

// A document holding one form XObject with the given content, compressed, and /Matrix.
class FormFixture {
public:
    // A null matrix leaves /Matrix out of the dictionary, which PDF reads as the identity.
    // Otherwise the text must hold six numbers, since m has no initial values.
    FormFixture(const std::string& content, const char* matrix)
    {
        ctx = vtq::ctx();
        doc = pdf_create_document(ctx);
        pdf_obj* dict = pdf_new_dict(ctx, doc, 4);
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Form));
        pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), fz_make_rect(0, 0, 100, 100));
        if (matrix) {
            float m[6];
            orlo::test::cSscanf(matrix, "%f %f %f %f %f %f", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5]);
            pdf_dict_put_matrix(ctx, dict, PDF_NAME(Matrix), fz_make_matrix(m[0], m[1], m[2], m[3], m[4], m[5]));
        }
        pdf_dict_put_dict(ctx, dict, PDF_NAME(Resources), 1);
        size_t length = 0;
        unsigned char* packed = fz_new_deflated_data(ctx, &length, reinterpret_cast<const unsigned char*>(content.data()),
                                                     content.size(), FZ_DEFLATE_DEFAULT);
        // The buffer takes over the packed data, so dropping the buffer frees both; freeing packed
        // as well would release it twice.
        fz_buffer* buffer = fz_new_buffer_from_data(ctx, packed, length);
        pdf_dict_put(ctx, dict, PDF_NAME(Filter), PDF_NAME(FlateDecode));
        // The final 1 tells MuPDF that the bytes are already encoded as /Filter says. With 0 it
        // would take them for plain data and remove the /Filter entry.
        form = pdf_add_stream(ctx, doc, buffer, dict, 1);
        fz_drop_buffer(ctx, buffer);
        pdf_drop_obj(ctx, dict);
    }
    // The reference goes before the document it points into.
    ~FormFixture()
    {
        pdf_drop_obj(ctx, form);
        pdf_drop_document(ctx, doc);
    }
    // The stream's data with its filters applied, or as stored.
    std::string decoded() const { return data(false); }
    // Shows whether the stored bytes themselves changed, which the decoded text cannot tell.
    std::string raw() const { return data(true); }
    std::string data(bool raw) const
    {
        fz_buffer* buffer = raw ? pdf_load_raw_stream(ctx, form) : pdf_load_stream(ctx, form);
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, buffer, &data);
        std::string s(reinterpret_cast<char*>(data), size);
        fz_drop_buffer(ctx, buffer);
        return s;
    }
    fz_context* ctx = nullptr;
    pdf_document* doc = nullptr;
    pdf_obj* form = nullptr;
};

fz_rect boundsOf(const VTQPageObjectList& objects)
{
    // The empty rectangle adds nothing to a union, so the result starts at the first object's
    // bounds instead of being stretched to the origin.
    fz_rect r = fz_empty_rect;
    for (const auto& object : objects)
        r = fz_union_rect(r, object->bounds);
    return r;
}

TEST(FormGeneratorTest, AScaledFormIsWrittenInItsOwnSpace)
{
    // The rectangle covers 10 to 30 across and 10 to 40 up. With the matrix applied those bounds
    // would be doubled, so x0 of 10 and y1 of 40 show that objects stay in the form's own space.
    FormFixture f("0 0 1 rg 10 10 20 30 re f", "2 0 0 2 0 0");
    auto form = FormGenerator::ParseForm(f.doc, f.form);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->objects.size(), 1u);
    const fz_rect before = boundsOf(form->objects);
    EXPECT_FLOAT_EQ(before.x0, 10);
    EXPECT_FLOAT_EQ(before.y1, 40);
    // The mark is what asks for a rewrite; the next test leaves it out and expects the stream
    // untouched.
    form->objects[0]->dirty = true;
    FormGenerator(f.doc, form.get(), 1).GenerateStream(true);

    // Stored without filters, the matrix left in the dictionary, the objects where they were.
    EXPECT_EQ(pdf_dict_get(f.ctx, f.form, PDF_NAME(Filter)), nullptr);
    // With no filter left, loading the stream raw or decoded must give the same bytes.
    EXPECT_EQ(f.raw(), f.decoded());
    const fz_matrix m = pdf_dict_get_matrix(f.ctx, f.form, PDF_NAME(Matrix));
    EXPECT_FLOAT_EQ(m.a, 2);
    auto again = FormGenerator::ParseForm(f.doc, f.form);
    ASSERT_TRUE(again);
    const fz_rect after = boundsOf(again->objects);
    EXPECT_FLOAT_EQ(after.x0, before.x0);
    EXPECT_FLOAT_EQ(after.y0, before.y0);
    EXPECT_FLOAT_EQ(after.x1, before.x1);
    EXPECT_FLOAT_EQ(after.y1, before.y1);
}

TEST(FormGeneratorTest, AnUnchangedFormKeepsItsBytesAndFilters)
{
    FormFixture f("0 0 1 rg 10 10 20 30 re f", nullptr);
    // Compared as stored, because a needless rewrite could still decode to the same content.
    const std::string raw = f.raw();
    auto form = FormGenerator::ParseForm(f.doc, f.form);
    ASSERT_TRUE(form);
    FormGenerator(f.doc, form.get(), 1).GenerateStream(true);
    EXPECT_TRUE(pdf_name_eq(f.ctx, pdf_dict_get(f.ctx, f.form, PDF_NAME(Filter)), PDF_NAME(FlateDecode)));
    EXPECT_EQ(f.raw(), raw);
    EXPECT_EQ(FormGenerator::ParseForm(f.doc, nullptr), nullptr);
}

TEST(FormGeneratorTest, ResourcesAreNamedByCategoryAndNumber)
{
    FormFixture f("", nullptr);
    auto form = FormGenerator::ParseForm(f.doc, f.form);
    ASSERT_TRUE(form);
    FormGenerator generator(f.doc, form.get(), 1);
    pdf_obj* one = pdf_add_new_dict(f.ctx, f.doc, 1);
    pdf_obj* two = pdf_add_new_dict(f.ctx, f.doc, 1);
    // Numbering runs separately for each category: the second font gets 2, while the first XObject
    // starts again at 1, even though its dictionary already has a font name.
    EXPECT_EQ(generator.RealizeResource(one, "Font"), "FXF1");
    EXPECT_EQ(generator.RealizeResource(two, "Font"), "FXF2");
    EXPECT_EQ(generator.RealizeResource(one, "XObject"), "FXX1");
    pdf_drop_obj(f.ctx, one);
    pdf_drop_obj(f.ctx, two);
}

TEST(FormGeneratorTest, ClipsAndTheRectangleOfTheObjects)
{
    struct Case {
        const char* content;
        bool clipped;
        fz_rect rect;
    };
    // Without a clip the union of 10 10 30 40 and 50 50 60 60 is 10 10 60 60. In the second row
    // the clip 0 0 15 15 counts as a rectangle of its own, which moves the lower left corner to 0
    // 0.
    const Case cases[] = {
        {"10 10 20 30 re f 50 50 10 10 re f", false, {10, 10, 60, 60}},
        {"q 0 0 15 15 re W n 10 10 20 30 re f Q 50 50 10 10 re f", true, {0, 0, 60, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        FormFixture f(c.content, nullptr);
        auto form = FormGenerator::ParseForm(f.doc, f.form);
        ASSERT_TRUE(form);
        EXPECT_EQ(HasClipSize(form->objects), c.clipped);
        const fz_rect r = GetObjRect(form->objects, fz_empty_rect);
        EXPECT_NEAR(r.x0, c.rect.x0, 0.01);
        EXPECT_NEAR(r.y0, c.rect.y0, 0.01);
        EXPECT_NEAR(r.x1, c.rect.x1, 0.01);
        EXPECT_NEAR(r.y1, c.rect.y1, 0.01);
    }
}

}  // namespace
