/*
 * Follows an annotation object through its life: created on no page, added, removed, locked,
 * rotated, compared, loaded by index and copied. The tests act through the annotation object and
 * then read the page's /Annots numbers or the raw dictionary, so that a right return value alone
 * is not enough to pass. Being on a page matters throughout, because identity depends on it and a
 * copy starts without one.
 */
#include "AnnotFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/forms/VTQPDFWidget.h"

#include <mupdf/pdf.h>

using namespace orlo::test;

// The steps build on each other: the square is on the page twice before it is removed, and is back
// on the page when it is locked and rotated.
TEST(AnnotationObject, NewAnnotationsPlacingAndRemoving)
{
    FixtureFolder folder;
    auto open = openPage(blankPage(folder, "blank.pdf"));
    VTQPDFAnnotation square(open.doc.get(), VTQ_ANNOTATION_SQUARE);
    ASSERT_TRUE(square.IsValid());
    EXPECT_FALSE(square.HasContext()) << "on no page until added";
    EXPECT_EQ(pdf_dict_len(vtq::ctx(), square.GetDict()), 3);
    int flags = 0;
    ASSERT_EQ(square.GetFlag(&flags), 1);
    // 4 is the Print bit of the PDF annotation flags, so a new annotation prints without further
    // calls.
    EXPECT_EQ(flags, 4);

    ASSERT_EQ(square.AddToPage(open.page.get()), 1);
    EXPECT_TRUE(square.HasContext());
    // Adding appends to /Annots, which puts the newest annotation last and therefore on top.
    EXPECT_EQ(annotNumbers(*open.page).back(), number(square));
    EXPECT_EQ(pdf_to_num(vtq::ctx(), pdf_dict_get(vtq::ctx(), square.GetDict(), PDF_NAME(P))),
              pdf_to_num(vtq::ctx(), open.page->GetPageDict()));
    ASSERT_EQ(square.AddToPage(open.page.get()), 1);
    EXPECT_EQ(annotNumbers(*open.page).size(), 2u) << "added twice, listed twice";

    VTQPDFAnnotation other(open.doc.get(), VTQ_ANNOTATION_CIRCLE);
    ASSERT_EQ(other.AddToPage(open.page.get()), 1);
    ASSERT_EQ(square.RemoveFromPage(), 1);
    // Before the removal the list is square, square, circle. Removing only the first reference
    // would leave the square showing.
    EXPECT_EQ(annotNumbers(*open.page), std::vector<int>{number(other)}) << "both references go, others stay";
    EXPECT_EQ(square.AddToPage(open.page.get()), 1) << "and it can come back";

    ASSERT_EQ(square.SetLock(1), 1);
    ASSERT_EQ(square.GetFlag(&flags), 1);
    // Locked is 128 in the flags and is added to the Print bit: 128 + 4 = 132. Replacing the flags
    // instead would give 128 and lose printing.
    EXPECT_EQ(flags, 132);
    EXPECT_EQ(square.IsLocked(), 1);
    ASSERT_EQ(square.SetLock(0), 1);
    EXPECT_EQ(square.IsLocked(), 0);

    VTQPDFAnnotation highlight(open.doc.get(), VTQ_ANNOTATION_HIGHLIGHT);
    // Rotation depends on the kind of annotation: a highlight refuses it and its dictionary gets
    // no /Rotate, while the square below takes the same angle.
    EXPECT_EQ(highlight.SetRotation(90), 0);
    EXPECT_EQ(pdf_dict_get(vtq::ctx(), highlight.GetDict(), PDF_NAME(Rotate)), nullptr);
    EXPECT_EQ(square.SetRotation(90), 1);
    EXPECT_EQ(square.GetRotation(), 90);
    saveAndJson(*open.doc, folder, "out.pdf");
}

// Equality is decided by the dictionary and by being on a page, not by the address of the C++
// object.
TEST(AnnotationObject, IdentityNeedsTheSameDictionaryOnAPage)
{
    FixtureFolder folder;
    auto open = openPage(annotPdf(folder, "eq.pdf", {"<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] >>"}, "5 0 R"));
    std::unique_ptr<VTQPDFAnnotation> a(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    std::unique_ptr<VTQPDFAnnotation> b(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    // Two separately loaded objects over annotation 5, so comparing pointers would wrongly tell
    // them apart.
    EXPECT_EQ(a->IsEqual(b.get()), 1);
    EXPECT_EQ(a->IsEqual(nullptr), 0);
    EXPECT_EQ(a->IsSameAnnotDict(b->GetDict()), 1);
    VTQPDFAnnotation loose1(open.doc.get(), VTQ_ANNOTATION_TEXT);
    VTQPDFAnnotation loose2(open.doc.get(), VTQ_ANNOTATION_TEXT);
    EXPECT_EQ(loose1.IsEqual(&loose2), 0) << "two annotations on no page are not the same";
    // Even compared with itself, an annotation on no page is not equal. Callers can't use IsEqual
    // to find a loose annotation again.
    EXPECT_EQ(loose1.IsEqual(&loose1), 0);
    EXPECT_EQ(loose1.IsSameAnnotDict(loose1.GetDict()), 0);
    EXPECT_EQ(a->IsSameAnnotDict(loose1.GetDict()), 0);
}

// Loading by index has to cope with inherited field entries, with annotations that are not widgets
// and with array elements that are no annotation at all.
TEST(AnnotationObject, LoadAnnotationPicksTheClass)
{
    FixtureFolder folder;
    // Object 5 has no /FT of its own and must find /Ch and the flags in its parent, object 9;
    // 131072 is the combo bit. Object 6 carries 98304 = 32768 + 65536, the radio and push button
    // bits together, and counts as a radio button. Object 8 is a plain number in the place of an
    // annotation.
    auto open = openPage(annotPdf(folder, "kinds.pdf",
                                  {"<< /Type /Annot /Subtype /Widget /Rect [0 0 9 9] /Parent 9 0 R >>",
                                   "<< /Type /Annot /Subtype /Widget /Rect [0 0 9 9] /FT /Btn /Ff 98304 >>",
                                   "<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] >>", "42",
                                   "<< /FT /Ch /Ff 131072 /T (c) /Kids [5 0 R] >>"},
                                  "5 0 R 6 0 R 7 0 R 8 0 R", "/AcroForm << /Fields [9 0 R 6 0 R] >>"));
    // The list has four entries, so -1 and 4 are the first indexes outside it. Index 3 is inside
    // but holds the number 42, and gives null as well.
    struct Case {
        int index;
        bool loads;
        int widgetType;
    } cases[] = {{-1, false, 0}, {0, true, VTQ_WIDGET_COMBOBOX}, {1, true, VTQ_WIDGET_RADIOBUTTON},
                 {2, true, VTQ_WIDGET_UNKNOWN}, {3, false, 0}, {4, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        std::unique_ptr<VTQPDFAnnotation> a(VTQPDFAnnotation::LoadAnnotation(open.page.get(), c.index));
        ASSERT_EQ(a != nullptr, c.loads);
        if (a) {
            EXPECT_EQ(a->GetWidgetType(), c.widgetType);
        }
    }
}

// A copy takes its appearance stream and pop-up along as new objects. The file has the note as
// object 5, its pop-up as 6 and its appearance as 7, and the numbers below refer to these.
TEST(AnnotationObject, CopiesWithinAndAcrossDocumentsAreDeepAndLeaveTheSourceAlone)
{
    FixtureFolder folder;
    const std::string ap = streamObject("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 0 1 rg 0 0 20 20 re f");
    auto open = openPage(annotPdf(folder, "src.pdf",
                                  {"<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (Caf\xE9) /AP << /N 7 0 R >> "
                                   "/Popup 6 0 R /P 3 0 R >>",
                                   "<< /Type /Annot /Subtype /Popup /Rect [40 40 140 100] /Parent 5 0 R >>", ap},
                                  "5 0 R 6 0 R"));
    std::unique_ptr<VTQPDFAnnotation> source(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    ASSERT_TRUE(source && source->GetPopup());
    auto other = openPage(blankPage(folder, "target.pdf"));

    // A null target means the source's own document. The two cases run in turn on the same source,
    // so damage done by the first copy would show in the second.
    struct Case {
        const char* name;
        VTQPDFDocument* target;
        VTQPDFPage* page;
    } cases[] = {{"within", nullptr, open.page.get()}, {"across", other.doc.get(), other.page.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VTQPDFAnnotation copy(*source, c.target);
        ASSERT_TRUE(copy.IsValid());
        EXPECT_FALSE(copy.HasContext());
        // Object numbers can be compared only within one document. In another file the copy may
        // get the same number by chance, so there the owning document is checked instead.
        if (!c.target) {
            EXPECT_NE(number(copy), number(*source));
        } else {
            EXPECT_EQ(pdf_get_bound_document(vtq::ctx(), copy.GetDict()), c.target->GetDocument());
        }
        EXPECT_EQ(copy.GetType(), VTQ_ANNOTATION_TEXT);
        EXPECT_EQ(copy.GetContentsUTF8(), "Caf\xC3\xA9");
        EXPECT_EQ(pdf_dict_get(vtq::ctx(), copy.GetDict(), PDF_NAME(P)), nullptr) << "the page reference is dropped";
        pdf_obj* copiedAp = pdf_dict_getp(vtq::ctx(), copy.GetDict(), "AP/N");
        ASSERT_TRUE(pdf_is_stream(vtq::ctx(), copiedAp));
        if (!c.target) {
            EXPECT_NE(pdf_to_num(vtq::ctx(), copiedAp), 7) << "a new appearance object";
        }
        ASSERT_TRUE(copy.GetPopup());
        if (!c.target) {
            EXPECT_NE(number(*copy.GetPopup()), 6);
        }
        // A copied /Parent still naming the source would tie the new pop-up to the old note.
        EXPECT_EQ(pdf_to_num(vtq::ctx(), pdf_dict_get(vtq::ctx(), copy.GetPopup()->GetDict(), PDF_NAME(Parent))), number(copy))
            << "the copied pop-up points at the copy";
        // Changing the copy is the test of depth: a shared dictionary would change the source's
        // text too.
        ASSERT_EQ(copy.SetContents("changed"), 1);
        EXPECT_EQ(source->GetContentsUTF8(), "Caf\xC3\xA9");
        ASSERT_EQ(copy.AddToPageWithPopup(c.page), 1);
        const auto numbers = annotNumbers(*c.page);
        ASSERT_GE(numbers.size(), 2u);
        // The pair is counted from the end because the page of the first case already lists 5 and
        // 6, while the blank target page starts with nothing.
        EXPECT_EQ(numbers[numbers.size() - 2], number(copy));
        EXPECT_EQ(numbers.back(), number(*copy.GetPopup())) << "the pop-up follows its parent";
    }
    // After both copies the source's own pop-up must still name object 5, not the last copy.
    EXPECT_EQ(pdf_to_num(vtq::ctx(), pdf_dict_get(vtq::ctx(), source->GetPopup()->GetDict(), PDF_NAME(Parent))), 5);
    saveAndJson(*open.doc, folder, "src-out.pdf");
    saveAndJson(*other.doc, folder, "target-out.pdf");

    // CopyAnnot gives an annotation belonging to a document other than the open one. The caller
    // hands it back through ReleaseCopyAnnot instead of deleting it.
    VTQPDFAnnotation* detached = source->CopyAnnot();
    ASSERT_TRUE(detached);
    EXPECT_NE(detached->GetDocument(), open.doc.get());
    EXPECT_EQ(detached->GetContentsUTF8(), "Caf\xC3\xA9");
    VTQPDFAnnotation::ReleaseCopyAnnot(detached);
}
