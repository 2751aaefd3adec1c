/*
 * Pins how an annotation's kind is worked out from its dictionary: the widget type, the C++ class
 * built for it, signature stamps, replies and state notes, and what goes when a note is removed.
 * Each test writes raw objects numbered from 5, lists some of them in /Annots and loads them by
 * position in that list. Field dictionaries that are only parents are left out of the list, so
 * position and object number drift apart after the first such gap. Several objects point at each
 * other in a loop, and the calls must still come to an end.
 */
#include "PageFixtures.h"
#include "../render/RenderTestSupport.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/forms/VTQPDFWidgetButton.h"
#include "core/forms/VTQPDFWidgetCheckBox.h"
#include "core/forms/VTQPDFWidgetComboBox.h"
#include "core/forms/VTQPDFWidgetListBox.h"
#include "core/forms/VTQPDFWidgetRadioButton.h"
#include "core/forms/VTQPDFWidgetSignature.h"
#include "core/forms/VTQPDFWidgetTextField.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <memory>
#include <set>
#include <typeindex>

using namespace orlo::test;

namespace {

// Takes ownership of the object LoadAnnotation returns. A position that holds no annotation gives
// an empty pointer, so callers that may meet one test it before use.
std::unique_ptr<VTQPDFAnnotation> at(VTQPDFPage& page, int index)
{
    return std::unique_ptr<VTQPDFAnnotation>(VTQPDFAnnotation::LoadAnnotation(&page, index));
}

// Collects the object numbers now in the page's /Annots, read from the dictionary itself and not
// through loaded annotations. Being a set, it shows which annotations remain but hides their order
// and any duplicates.
std::set<int> listedNumbers(VTQPDFPage& page)
{
    std::set<int> numbers;
    fz_context* ctx = vtq::ctx();
    pdf_obj* annots = pdf_dict_get(ctx, page.GetPageDict(), PDF_NAME(Annots));
    for (int i = 0; i < pdf_array_len(ctx, annots); ++i)
        numbers.insert(pdf_to_num(ctx, pdf_array_get(ctx, annots, i)));
    return numbers;
}

// Has no space at its end, so whatever is appended to it starts with one.
const char* const kRect = "/Rect [10 10 50 50]";

// GetWidgetType looks for /FT and /Ff separately, each on the widget first and then up the /Parent
// chain. Object 15 shows this: its own /Btn joins the 65536 of object 16 and makes a push button.
// A chain that loops without a type, or a type that is not known, ends in 255.
TEST(EngineAnnotationKind, WidgetTypeComesFromTheFieldTypeAndFlagsThroughParents)
{
    FixtureFolder folder;
    const std::string w = std::string("<< /Type /Annot /Subtype /Widget ") + kRect;
    auto doc = openDocument(pageWithAnnots(folder, {
        w + " /Parent 6 0 R >>",                                // 5: radio, inherited
        "<< /FT /Btn /Ff 32768 /T (r) /Kids [5 0 R] >>",        // 6
        w + " /FT /Btn /Ff 65536 >>",                           // 7: push button
        w + " /FT /Btn >>",                                     // 8: check box
        w + " /FT /Tx /Ff 4096 >>",                             // 9: text
        w + " /FT /Ch /Ff 131072 >>",                           // 10: combo
        w + " /FT /Ch >>",                                      // 11: list
        w + " /FT /Sig >>",                                     // 12: signature
        w + " /Parent 14 0 R >>",                               // 13: parent loop, no type
        "<< /Parent 13 0 R >>",                                 // 14
        w + " /FT /Btn /Parent 16 0 R >>",                      // 15: own type, flags of parent
        "<< /Ff 65536 >>",                                      // 16
        w + " /FT /Zz >>",                                      // 17: unknown field type
    }, "5 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R 13 0 R 15 0 R 17 0 R"));
    VTQPDFPage page(doc.get(), 0);
    // Positions run over the listed objects only, so 1 is object 7, 7 is object 13 and 8 is object
    // 15. The types are written as plain numbers, which pins the values themselves: renumbering
    // the enumeration fails here, while the next test, which uses the names, would still pass.
    const struct { int index; int type; } cases[] = {
        {0, 2}, {1, 0}, {2, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 255}, {8, 0}, {9, 255},
    };
    for (const auto& c : cases) {
        auto annot = at(page, c.index);
        ASSERT_TRUE(annot) << c.index;
        EXPECT_EQ(annot->GetWidgetType(), c.type) << c.index;
    }
}

// The class LoadAnnotation builds follows the widget's own /FT and /Ff, or its parent's where
// the widget has none (one level up, no further); what is no known field kind stays a plain
// annotation.
TEST(EngineAnnotationKind, LoadAnnotationBuildsTheWidgetClassOfEachFieldKind)
{
    FixtureFolder folder;
    const std::string w = std::string("<< /Type /Annot /Subtype /Widget ") + kRect;
    // Of the button bits, 32768 marks a radio button and 65536 a push button; object 8 carries
    // both, 32768 + 65536 = 98304, and the radio bit wins. Objects 14, 18, 19 and 21 are parents
    // and not listed, so position 9 is object 15, 12 is object 20 and 13 is object 22. The last
    // entry, a bare 42 at position 14, is no dictionary.
    auto doc = openDocument(pageWithAnnots(folder, {
        w + " /FT /Btn /Ff 32768 >>",                  // 5
        w + " /FT /Btn /Ff 65536 >>",                  // 6
        w + " /FT /Btn >>",                            // 7
        w + " /FT /Btn /Ff 98304 >>",                  // 8: radio and push-button bits
        w + " /FT /Tx >>",                             // 9
        w + " /FT /Ch /Ff 131072 >>",                  // 10
        w + " /FT /Ch >>",                             // 11
        w + " /FT /Sig >>",                            // 12
        w + " /Parent 14 0 R >>",                      // 13: kind from the parent
        "<< /FT /Ch /Ff 131072 /Kids [13 0 R] >>",     // 14
        w + " /FT /Btn2 >>",                           // 15
        w + " >>",                                     // 16: no field type anywhere
        w + " /Parent 18 0 R >>",                      // 17: the type two levels up
        "<< /Parent 19 0 R >>",                        // 18
        "<< /FT /Tx >>",                               // 19
        w + " /FT /Btn /Ff 0 /Parent 21 0 R >>",       // 20: flags from the parent
        "<< /Ff 65536 >>",                             // 21
        "<< /Type /Annot /Subtype /Square /FT /Tx " + std::string(kRect) + " >>",  // 22
    }, "5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R 13 0 R 15 0 R 16 0 R 17 0 R 20 0 R 22 0 R 42"));
    VTQPDFPage page(doc.get(), 0);
    // Holds the class and the widget type side by side because they are found by different rules
    // and may disagree, as position 12 does. With -1 the widget type is not checked.
    const struct {
        int index;
        std::type_index expected;
        int widgetType;  // -1: not a widget class
    } cases[] = {
        {0, typeid(VTQPDFWidgetRadioButton), VTQ_WIDGET_RADIOBUTTON},
        {1, typeid(VTQPDFWidgetButton), VTQ_WIDGET_PUSHBUTTON},
        {2, typeid(VTQPDFWidgetCheckBox), VTQ_WIDGET_CHECKBOX},
        {3, typeid(VTQPDFWidgetRadioButton), VTQ_WIDGET_RADIOBUTTON},
        {4, typeid(VTQPDFWidgetTextField), VTQ_WIDGET_TEXTFIELD},
        {5, typeid(VTQPDFWidgetComboBox), VTQ_WIDGET_COMBOBOX},
        {6, typeid(VTQPDFWidgetListBox), VTQ_WIDGET_LISTBOX},
        {7, typeid(VTQPDFWidgetSignature), VTQ_WIDGET_SIGNATURE},
        {8, typeid(VTQPDFWidgetComboBox), VTQ_WIDGET_COMBOBOX},
        {9, typeid(VTQPDFAnnotation), -1},
        {10, typeid(VTQPDFAnnotation), -1},
        {11, typeid(VTQPDFAnnotation), -1},
        // The class takes the parent's flags for the widget's 0; the widget type reads the
        // nearest /Ff up the field tree, the widget's own 0.
        {12, typeid(VTQPDFWidgetButton), VTQ_WIDGET_CHECKBOX},
        {13, typeid(VTQPDFAnnotation), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto annot = at(page, c.index);
        ASSERT_TRUE(annot);
        // typeid on the dereferenced pointer names the exact class of the object. A dynamic_cast
        // would also accept a derived class, and so could not show that positions 9, 10, 11 and 13
        // are plain annotations.
        EXPECT_EQ(std::type_index(typeid(*annot)), c.expected) << typeid(*annot).name();
        if (c.widgetType >= 0) {
            auto* widget = dynamic_cast<VTQPDFWidget*>(annot.get());
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->GetWidgetType(), c.widgetType);
            EXPECT_TRUE(widget->IsWidget());
        }
    }
    EXPECT_NE(dynamic_cast<VTQPDFWidgetItems*>(at(page, 6).get()), nullptr);  // both choice kinds share it
    for (int index : {-1, 14, 15})  // before, a number, past the end
        EXPECT_EQ(at(page, index), nullptr) << index;

    // A widget made from the document alone, not loaded from a page, already reports itself as a
    // widget but has no field type to derive a kind from.
    VTQPDFWidget fresh(doc.get());
    EXPECT_EQ(fresh.GetType(), VTQ_ANNOTATION_WIDGET);
    EXPECT_EQ(fresh.GetWidgetType(), VTQ_WIDGET_UNKNOWN);
}

// The signature mark counts by its value, whether written as a name or as a string; the key with
// another value does not count. A text note is a reply once it has /IRT, and a state note needs
// /State as well: object 13 has only /StateModel and stays an ordinary reply.
TEST(EngineAnnotationKind, StampSignatureMarkAndReplyKinds)
{
    FixtureFolder folder;
    const std::string text = std::string("<< /Type /Annot /Subtype /Text ") + kRect;
    const std::string stamp = std::string("<< /Type /Annot /Subtype /Stamp ") + kRect;
    auto doc = openDocument(pageWithAnnots(folder, {
        stamp + " /VTQ_STAMP_SIGNATURE /VTQ_STAMP_SIGNATURE >>",             // 5
        stamp + " /VTQ_STAMP_SIGNATURE (VTQ_STAMP_SIGNATURE) >>",            // 6
        stamp + " /VTQ_STAMP_SIGNATURE /Other >>",                           // 7
        stamp + " >>",                                                       // 8
        text + " >>",                                                        // 9: main note
        text + " /IRT 9 0 R >>",                                             // 10: reply
        text + " /IRT 9 0 R /State /Marked /StateModel /Marked >>",          // 11
        text + " /IRT 9 0 R /State /Accepted /StateModel /Review >>",        // 12
        text + " /IRT 9 0 R /StateModel /Review >>",                         // 13: no state
    }, "5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R 13 0 R"));
    VTQPDFPage page(doc.get(), 0);
    const int signature[] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(at(page, i)->IsStampSignature(), signature[i]) << i;

    // Positions 4 to 8 are objects 9 to 13. Marked and review exclude each other here, and both
    // kinds still count as replies.
    const struct { int index; bool reply, marked, review; } cases[] = {
        {4, false, false, false}, {5, true, false, false}, {6, true, true, false},
        {7, true, false, true},   {8, true, false, false},
    };
    for (const auto& c : cases) {
        auto annot = at(page, c.index);
        EXPECT_EQ(annot->IsReplyAnnot(), c.reply) << c.index;
        EXPECT_EQ(annot->IsMarkedStateAnnot(), c.marked) << c.index;
        EXPECT_EQ(annot->IsReviewStateAnnot(), c.review) << c.index;
    }
    auto main = at(page, 4);
    // State notes are returned among the replies, so objects 10 to 13 make four. The caller owns
    // the returned objects, hence the deletes below.
    auto replies = main->GetReplies(&page);
    EXPECT_EQ(replies.size(), 4u);
    for (auto* reply : replies)
        delete reply;
}

TEST(EngineAnnotationKind, RemovingANoteTakesItsRepliesAndPopupAlong)
{
    FixtureFolder folder;
    const std::string text = std::string("<< /Type /Annot /Subtype /Text ") + kRect;
    auto doc = openDocument(pageWithAnnots(folder, {
        text + " /Popup 6 0 R >>",                                      // 5: note
        "<< /Type /Annot /Subtype /Popup /Rect [0 0 9 9] /Parent 5 0 R >>",  // 6
        text + " /IRT 5 0 R >>",                                        // 7: reply
        text + " /IRT 7 0 R >>",                                        // 8: reply to the reply
        "<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] >>",          // 9: unrelated
        text + " /IRT 11 0 R >>",                                       // 10: replies in a loop
        text + " /IRT 10 0 R >>",                                       // 11
    }, "5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R"));
    VTQPDFPage page(doc.get(), 0);
    auto note = at(page, 0);
    // Without a page the call returns 0 and removes nothing, so the same object can be used again
    // for the real removal.
    EXPECT_EQ(note->RemoveFromPageIncludeReplyAnnot(nullptr), 0);
    EXPECT_EQ(note->RemoveFromPageIncludeReplyAnnot(&page), 1);
    // The removal follows replies to replies: 8 answers 7, not the note, yet goes with it, as does
    // pop-up 6. The square and the unrelated pair of notes stay.
    EXPECT_EQ(listedNumbers(page), (std::set<int>{9, 10, 11}));

    // Positions have moved up after the first removal: 0 is now object 9 and 1 is object 10. Since
    // 10 and 11 reply to each other, following the replies leads back to the start, and the call
    // must end with both gone.
    auto looped = at(page, 1);
    EXPECT_EQ(looped->RemoveFromPageIncludeReplyAnnot(&page), 1);
    EXPECT_EQ(listedNumbers(page), (std::set<int>{9}));
}

}  // namespace
