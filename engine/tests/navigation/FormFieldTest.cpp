/*
 * Tests how form fields are regrouped under common parents and how their values are read. The
 * regrouping tests list small field dictionaries in /Fields, run ResetFields, and then check both
 * the object tree and the listing that the call prints. The value tests look fields up by name and
 * also call the text helpers directly. The locale test changes state of the whole process, so it
 * has to put the old locale back.
 */
#include "NavigationFixture.h"

#include "core/forms/VTQPDFFieldValues.h"

#include "support/FixtureFolder.h"

#include <clocale>
#include <cstdlib>

namespace {

// A form whose /Fields lists the given objects (already added), in order.
pdf_obj* makeForm(TestDocument& t, const std::vector<pdf_obj*>& fields)
{
    pdf_obj* form = t.add("<< /Fields [] >>");
    // This is the form's own array, not a copy. Callers keep it and read it again after
    // ResetFields to see what changed.
    pdf_obj* array = t.at(form, "Fields");
    for (pdf_obj* f : fields)
        pdf_array_push(t.ctx(), array, f);
    t.setCatalog("AcroForm", form);
    return array;
}

// Gives the object numbers in array order; an entry that is not a reference shows up as 0.
std::vector<int> numbers(TestDocument& t, pdf_obj* array)
{
    std::vector<int> out;
    for (int i = 0; i < pdf_array_len(t.ctx(), array); ++i)
        out.push_back(t.num(pdf_array_get(t.ctx(), array, i)));
    return out;
}

// The listing has two lines for each group: the full name, then the object numbers of its fields.
// A wrong return value fails the test, but the listing is still handed back.
std::string regroup(TestDocument& t, bool expected = true)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(t.doc().ResetFields(), expected);
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(FieldRegroupingTest, SameNamedFieldsGetANewParent)
{
    TestDocument t;
    pdf_obj* x1 = t.add("<< /T (x) /FT /Btn /V /On /Ff 49152 /DA (/Helv 0 Tf) >>");
    pdf_obj* x2 = t.add("<< /T (x) /FT /Btn /V /Off /Rect [0 0 1 1] >>");
    pdf_obj* y = t.add("<< /T (y) /FT /Tx /V (keep) >>");
    pdf_obj* fields = makeForm(t, {x1, y, x2});

    const std::string listing = regroup(t);
    // If x1, x2 and y were objects 5, 6 and 7, the four lines would be "x", "5 6 ", "y" and "7 ".
    EXPECT_EQ(listing, "x\n" + std::to_string(t.num(x1)) + " " + std::to_string(t.num(x2)) + " \ny\n" +
                           std::to_string(t.num(y)) + " \n");
    // Three entries become two: y stays, and the new parent comes after it.
    ASSERT_EQ(pdf_array_len(t.ctx(), fields), 2);
    EXPECT_EQ(t.num(pdf_array_get(t.ctx(), fields, 0)), t.num(y));
    pdf_obj* parent = pdf_array_get(t.ctx(), fields, 1);
    EXPECT_GT(t.num(parent), 0);
    EXPECT_EQ(numbers(t, t.at(parent, "Kids")), (std::vector<int>{t.num(x1), t.num(x2)}));
    // The parent takes what the widgets shared; the last one moved wins.
    EXPECT_EQ(t.print(t.at(parent, "T")), "(x)");
    EXPECT_EQ(t.print(t.at(parent, "FT")), "/Btn");
    // x1 brings /On and x2 then replaces it with /Off. /Ff and /DA exist in x1 alone, so they stay
    // as x1 had them.
    EXPECT_EQ(t.print(t.at(parent, "V")), "/Off");
    EXPECT_EQ(t.print(t.at(parent, "Ff")), "49152");
    EXPECT_EQ(t.print(t.at(parent, "DA")), "(/Helv 0 Tf)");
    for (pdf_obj* w : {x1, x2}) {
        EXPECT_EQ(t.num(t.at(w, "Parent")), t.num(parent));
        EXPECT_EQ(t.at(w, "T"), nullptr);
        EXPECT_EQ(t.at(w, "V"), nullptr);
    }
    EXPECT_EQ(t.print(t.at(y, "V")), "(keep)");
    EXPECT_EQ(t.print(t.at(y, "T")), "(y)");
}

TEST(FieldRegroupingTest, ExistingParentInFieldsIsUsedAndKidsAreNotDoubled)
{
    TestDocument t;
    // The widgets below have no /T and take the name x from this parent, so all three entries
    // belong to one group.
    pdf_obj* p = t.add("<< /T (x) /FT /Tx /Kids [] >>");
    pdf_obj* w1 = t.add("<< /Parent " + std::to_string(t.num(p)) + " 0 R /V (a) >>");
    pdf_obj* w2 = t.add("<< /Parent " + std::to_string(t.num(p)) + " 0 R /V (b) >>");
    pdf_array_push(t.ctx(), t.at(p, "Kids"), w1);
    pdf_array_push(t.ctx(), t.at(p, "Kids"), w2);
    pdf_obj* fields = makeForm(t, {p, w1, w2});
    // An unchanged length afterwards shows that no new parent object was added to the document.
    const int before = pdf_xref_len(t.ctx(), t.pdf());

    regroup(t);
    EXPECT_EQ(numbers(t, fields), (std::vector<int>{t.num(p)}));
    EXPECT_EQ(numbers(t, t.at(p, "Kids")), (std::vector<int>{t.num(w1), t.num(w2)}));
    EXPECT_EQ(pdf_xref_len(t.ctx(), t.pdf()), before);
    // String values are not moved: each widget keeps its own.
    EXPECT_EQ(t.print(t.at(w1, "V")), "(a)");
    EXPECT_EQ(t.print(t.at(w2, "V")), "(b)");
}

TEST(FieldRegroupingTest, RefusalsChangeNothing)
{
    TestDocument t;
    EXPECT_FALSE(t.doc().ResetFields());
    pdf_obj* named = t.add("<< /T (x) >>");
    pdf_obj* twin = t.add("<< /T (x) >>");
    // One field without a name is enough to refuse the whole call. The two fields named x would
    // form a group, but they stay as they were.
    pdf_obj* anonymous = t.add("<< /FT /Tx >>");
    pdf_obj* fields = makeForm(t, {named, twin, anonymous});
    regroup(t, false);
    EXPECT_EQ(numbers(t, fields), (std::vector<int>{t.num(named), t.num(twin), t.num(anonymous)}));
    EXPECT_EQ(t.at(named, "Parent"), nullptr);

    TestDocument e;
    // An empty field list is not a refusal: regroup expects true here, with nothing printed.
    makeForm(e, {});
    EXPECT_EQ(regroup(e), "");
}

TEST(FieldRegroupingTest, FullNamesFollowParentsThatLoop)
{
    TestDocument t;
    pdf_obj* a = t.add("<< /T (a) >>");
    pdf_obj* b = t.add("<< /T (b) >>");
    // a and b are now each other's parent. The name grows upwards from a, with b in front, and
    // ends when the walk comes back to a.
    pdf_dict_put(t.ctx(), pdf_resolve_indirect(t.ctx(), a), PDF_NAME(Parent), b);
    pdf_dict_put(t.ctx(), pdf_resolve_indirect(t.ctx(), b), PDF_NAME(Parent), a);
    makeForm(t, {a});
    const std::string listing = regroup(t);
    EXPECT_EQ(listing, "b.a\n" + std::to_string(t.num(a)) + " \n");

    // A parent chain far deeper than any real form is read to a limit.
    TestDocument d;
    pdf_obj* top = d.add("<< /T (p) >>");
    // The full name would be 5,001 letters and 5,000 dots, 10,001 characters in all, so a listing
    // under 2,000 shows that the walk was cut short.
    for (int i = 0; i < 5000; ++i)
        top = d.add("<< /T (p) /Parent " + std::to_string(d.num(top)) + " 0 R >>");
    makeForm(d, {top});
    testing::internal::CaptureStdout();
    EXPECT_TRUE(d.doc().ResetFields());
    EXPECT_LT(testing::internal::GetCapturedStdout().size(), 2000u);
}

TEST(FieldValueTest, LookupsByTopLevelName)
{
    TestDocument t;
    // 33554432 is 1 << 25, the bit isRichText looks for. A field without /Ff inherits it from
    // here, while the field inherits sets /Ff 0 and so is not rich text, though it still takes /V
    // from this parent.
    pdf_obj* parent = t.add("<< /V (7.25) /Ff 33554432 >>");
    std::vector<pdf_obj*> fields{
        t.add("<< /T (total) /V (Total: 12.50) >>"),
        t.add("<< /T (grouped) /V (1,234.50) >>"),
        t.add("<< /T (word) /V (abc) >>"),
        t.add("<< /T (rich) /Ff 33554432 /V (1) /RV (<p>42</p>) >>"),
        t.add("<< /T (inherits) /Parent " + std::to_string(t.num(parent)) + " 0 R /Ff 0 >>"),
        t.add("<< /T (wide) /V <FEFF0041015A0042> >>"),
        t.add("<< /T (number) /V 5 >>"),
        t.add("<< /FT /Tx /V (3) >>"),
    };
    makeForm(t, fields);
    struct Case { const char* name; float value; std::string text; };
    // The number is the one at the end of the text: the comma in "1,234.50" ends the search
    // backwards, which leaves 234.5. Rich text is read from /RV, a /V that is not a string gives
    // no text, and the empty name finds the field without /T. The literal for wide is split
    // because B would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"total", 12.5f, "Total: 12.50"},
        {"grouped", 234.5f, "1,234.50"},
        {"word", 0, "abc"},
        {"rich", 0, "<p>42</p>"},
        {"inherits", 7.25f, "7.25"},
        {"wide", 0, std::string("A\x5A" "B")},
        {"number", 0, ""},
        {"", 3, "3"},
        {"missing", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(t.doc().getFieldValue(const_cast<char*>(c.name)), c.value) << c.name;
        EXPECT_EQ(t.doc().getFieldText(const_cast<char*>(c.name)), c.text) << c.name;
    }
    EXPECT_EQ(t.doc().getFieldValue(nullptr), 0);
    EXPECT_TRUE(isRichText(fields[3]));
    EXPECT_FALSE(isRichText(fields[4]));
    EXPECT_TRUE(isRichText(t.add("<< /Parent " + std::to_string(t.num(parent)) + " 0 R >>")));
    EXPECT_FALSE(isRichText(nullptr));
}

TEST(FieldValueTest, NumbersReadTheSameInEveryLocale)
{
    TestDocument t;
    makeForm(t, {t.add("<< /T (n) /V (12.50) >>")});
    // Copied at once, because the storage setlocale returns may be overwritten by the next call.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // A locale with a decimal comma, as Qt sets from a German desktop; built here when the
    // system has none compiled.
    orlo::test::FixtureFolder folder;
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        // If localedef is missing or fails, the second setlocale fails too and the test is
        // skipped. LOCPATH is needed for that one call, so it is removed straight after it.
        orlo::test::runTool({"localedef", "-i", "de_DE", "-f", "UTF-8", folder.file("de_DE.UTF-8").string()});
        setenv("LOCPATH", folder.path().c_str(), 1);
        const bool made = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        unsetenv("LOCPATH");
        if (!made)
            GTEST_SKIP() << "no locale with a decimal comma";
    }
    // Shows that the decimal comma is in force: atof stops at the point. Without this check the
    // test could pass in a locale that proves nothing.
    ASSERT_EQ(std::atof("12.50"), 12.0);
    const float value = t.doc().getFieldValue(const_cast<char*>("n"));
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_FLOAT_EQ(value, 12.5f);
}

TEST(FieldValueTest, NumberAtTheEndOfAText)
{
    struct Case { const char* in; const char* out; };
    // A second point ends the number, so "1.2.3" gives "2.3", while "12-3" is kept whole. A text
    // that does not end in a number gives "0", but an empty text stays empty.
    const Case cases[] = {
        {"12.5", "12.5"}, {"-3", "-3"}, {"", ""}, {"$12.50", "12.50"}, {"x.5", ".5"}, {"x.", "0"},
        {"1.2.3", "2.3"}, {"12-3", "12-3"}, {"5a", "0"}, {"a-", "0"}, {"+7", "+7"}, {"ab+", "0"},
        {"EUR -4", "-4"}, {"a1", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getDigitalText(c.in), c.out) << c.in;
    // Long values cost linear time.
    EXPECT_EQ(getDigitalText("x" + std::string(1 << 20, '9')).size(), size_t(1) << 20);
}

TEST(FieldValueTest, Utf8ToUtf16Buffer)
{
    unsigned short buffer[8] = {};
    // The result is a size in bytes with the terminator: A, U+00E9 and a zero unit make 3 * 2 = 6.
    // The length passed in counts units, so 2 is too small and the buffer stays untouched.
    EXPECT_EQ(VTQPDFDocument::GetWstr("A\xC3\xA9", nullptr, 0), 6u);
    EXPECT_EQ(VTQPDFDocument::GetWstr("A\xC3\xA9", buffer, 2), 6u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(VTQPDFDocument::GetWstr("A\xC3\xA9", buffer, 3), 6u);
    EXPECT_EQ(buffer[0], 'A');
    EXPECT_EQ(buffer[1], 0xE9);
    EXPECT_EQ(buffer[2], 0);
    // The text ends at the embedded null: a, b and the terminator are 6 bytes.
    EXPECT_EQ(VTQPDFDocument::GetWstr(std::string("ab\0cd", 5), buffer, 8), 6u);
    // One character outside the basic plane becomes two surrogate units, which with the terminator
    // is again 6 bytes.
    EXPECT_EQ(VTQPDFDocument::GetWstr("\xF0\x9F\x98\x80", buffer, 8), 6u);
    EXPECT_EQ(buffer[0], 0xD83D);
    EXPECT_EQ(buffer[1], 0xDE00);
}
