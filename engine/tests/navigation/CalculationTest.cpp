/*
 * Tests the calculation order and the barcode fields of a PDF form, and the recogniser for simple
 * calculation scripts. The order tests build a form of three fields, change its order through the
 * document and compare field names instead of object numbers. The script tests need no document:
 * they hand text to VTQPDFConventionCaculate and read back the type and the names it found. The
 * barcode tests store template XML in streams of an /XFA array and ask the document for the names.
 */
#include "NavigationFixture.h"

#include "core/forms/VTQPDFBarcodeFields.h"
#include "core/forms/VTQPDFConventionCaculate.h"


namespace {

using Names = std::vector<std::string>;

// A form with fields a, b, c and a calculation order listing them (or the given CO text).
struct OrderForm {
    // Holds the references behind form and fields, so those pointers are borrowed and must not be
    // dropped or outlive it.
    TestDocument t;
    pdf_obj* form;
    std::vector<pdf_obj*> fields;
    // The text in co is the whole array, so a caller can write entries that are no field at all.
    // When it is empty, /CO is left out, which is a different case from an empty array.
    explicit OrderForm(const std::string& co = "")
    {
        for (const char* name : {"a", "b", "c"})
            fields.push_back(t.add(std::string("<< /T (") + name + ") >>"));
        std::string refs;
        for (pdf_obj* f : fields)
            refs += std::to_string(t.num(f)) + " 0 R ";
        form = t.add("<< /Fields [" + refs + "] " + (co.empty() ? "" : "/CO " + co) + " >>");
        t.setCatalog("AcroForm", form);
    }
    // Takes a position in fields, not an object number: 0 is a and 2 is c.
    std::string ref(int i) { return std::to_string(t.num(fields[i])) + " 0 R"; }
};

}  // namespace

TEST(CalculationOrderTest, RewritesInTheRequestedOrder)
{
    struct Case { Names request; Names result; };
    // An unknown name drops out without failing the call, a name given twice is written twice, and
    // an empty request empties the order.
    const Case cases[] = {
        {{"c", "a"}, {"c", "a"}},
        {{"zzz"}, {}},
        {{"b", "b"}, {"b", "b"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        OrderForm f;
        // The order starts as a copy of /Fields, so rewriting it cannot change the field list
        // itself. pdf_dict_puts_drop takes over the reference to the copy, and nothing is left to
        // release here.
        pdf_dict_puts_drop(f.t.ctx(), f.form, "CO", pdf_copy_array(f.t.ctx(), f.t.at(f.form, "Fields")));
        EXPECT_EQ(f.t.doc().GetCaculateOrder(), (Names{"a", "b", "c"}));
        ASSERT_TRUE(f.t.doc().SetCaculateOrder(c.request));
        EXPECT_EQ(f.t.doc().GetCaculateOrder(), c.result);
    }
}

TEST(CalculationOrderTest, MissingOrderAndOddEntries)
{
    OrderForm f;
    EXPECT_TRUE(f.t.doc().GetCaculateOrder().empty());
    // The call succeeds and creates /CO as an indirect array, but a is not put in it: being listed
    // in /Fields is not enough to enter the order.
    ASSERT_TRUE(f.t.doc().SetCaculateOrder({"a"}));
    pdf_obj* co = pdf_dict_gets(f.t.ctx(), f.form, "CO");
    EXPECT_TRUE(pdf_is_indirect(f.t.ctx(), co));
    EXPECT_EQ(pdf_array_len(f.t.ctx(), co), 0);

    // An entry without /T reads as an empty name; entries that are not field references go.
    OrderForm odd("[" + f.ref(0) + " 99 0 R (x) " + f.ref(2) + "]");
    // The four entries are now a, a reference to an object the document does not have, a string,
    // and c without its name. Four entries give four results, three of them empty.
    pdf_dict_del(odd.t.ctx(), pdf_resolve_indirect(odd.t.ctx(), odd.fields[2]), PDF_NAME(T));
    EXPECT_EQ(odd.t.doc().GetCaculateOrder(), (Names{"a", "", "", ""}));
    ASSERT_TRUE(odd.t.doc().SetCaculateOrder({"", "a"}));
    EXPECT_EQ(odd.t.doc().GetCaculateOrder(), (Names{"", "a"}));

    // Without an AcroForm there is nowhere to store an order, so writing reports false while
    // reading still gives an empty list.
    TestDocument none;
    EXPECT_FALSE(none.doc().SetCaculateOrder({"a"}));
    EXPECT_TRUE(none.doc().GetCaculateOrder().empty());
}

TEST(ConventionCalculationTest, RecognisesTheSimpleCalculationCall)
{
    // Type and names are judged apart: MEDIAN is no known type, yet its field name is still
    // returned. An empty operation gives neither.
    struct Case { std::string script; ConventionCaculateType type; Names names; };
    // Line breaks may stand around the list, as in the PRD case, but one between two names stops
    // the match. In the list "", "a" the text between the second and third quotes is taken, which
    // is a comma and a space. A call that does not fit is passed over and the search goes on, so
    // the script starting with var x still yields k.
    const Case cases[] = {
        {"AFSimple_Calculate(\"SUM\",new Array(\"a\",\"b\"));", ConventionCaculateType_Sum, {"a", "b"}},
        {"AFSimple_Calculate(\"avg\", new Array( \"x\" ));", ConventionCaculateType_Average, {"x"}},
        {"AFSimple_Calculate(\"MEDIAN\",new Array(\"a\"));", ConventionCaculateType_None, {"a"}},
        {"AFSimple_Calculate(\"MAX\", new Array());", ConventionCaculateType_Maximum, {}},
        {"AFSimple_Sum(\"a\")", ConventionCaculateType_None, {}},
        {"AFSimple_Calculate(\"SUM\",new Array(\"a\",\n\"b\"));", ConventionCaculateType_None, {}},
        {"AFSimple_Calculate(\"PRD\",\n  new\tArray (\n\"p.q\", \"r\"\n ) \n);", ConventionCaculateType_Product,
         {"p.q", "r"}},
        {"AFSimple_Calculate(\"min\",new Array(\"\", \"a\"));", ConventionCaculateType_Minimum, {", "}},
        {"var x; AFSimple_Calculate(\"SUM\",x); AFSimple_Calculate(\"SUM\",new Array(\"k\"));",
         ConventionCaculateType_Sum, {"k"}},
        {"AFSimple_Calculate(\"\",new Array(\"a\"));", ConventionCaculateType_None, {}},
        {"AFSimple_Calculate(\"SUM\",new Array(\"a\")) ;", ConventionCaculateType_None, {}},
        {"AFSimple_Calculate(\"SUM\",new Array(\"a\"));));", ConventionCaculateType_Sum, {"a"}},
        {"", ConventionCaculateType_None, {}},
    };
    for (const Case& c : cases) {
        const VTQPDFConventionCaculate calc(c.script);
        EXPECT_EQ(calc.getCaculateType(), c.type) << c.script;
        EXPECT_EQ(calc.getFields(), c.names) << c.script;
        // The type alone decides: MAX with an empty list is a convention calculation, MEDIAN with
        // one field is not.
        EXPECT_EQ(calc.isConventionCaculate(), c.type != ConventionCaculateType_None) << c.script;
    }
}

TEST(ConventionCalculationTest, TypeTextsAndListing)
{
    EXPECT_EQ(VTQPDFConventionCaculate::getConventionCaculateType(ConventionCaculateType_Minimum), "MIN");
    EXPECT_EQ(VTQPDFConventionCaculate::getConventionCaculateType(ConventionCaculateType_None), "");
    EXPECT_EQ(VTQPDFConventionCaculate::getConventionCaculateType(static_cast<ConventionCaculateType>(6)), "");
    // Case is ignored but spaces are not, so "SUM " with its trailing blank is no type.
    EXPECT_EQ(VTQPDFConventionCaculate::convertCaculateType("pRd"), ConventionCaculateType_Product);
    EXPECT_EQ(VTQPDFConventionCaculate::convertCaculateType("SUM "), ConventionCaculateType_None);

    // print writes to standard output. The type appears as its number, 1 for the sum, and a space
    // follows each name, hence the blank before the last line break.
    testing::internal::CaptureStdout();
    VTQPDFConventionCaculate("AFSimple_Calculate(\"SUM\",new Array(\"a\",\"b\"));").print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nConventionCaculate:\ncaculate type=1\na b \n");
}

TEST(ConventionCalculationTest, HostileScriptsAreScannedInOnePass)
{
    // Shapes that make a backtracking matcher take quadratic time or deep recursion.
    const std::string opener = "AFSimple_Calculate(\"SUM\",new Array(";
    std::string manyOpeners;
    // The opener has 35 characters, so this makes 700,000 in which no call is closed. A matcher
    // that rescanned the rest from each opener would do so 20,000 times.
    for (int i = 0; i < 20000; ++i)
        manyOpeners += opener;
    // None of these holds the closing brackets and semicolon that end a call, so the search has to
    // give up on each.
    const std::string scripts[] = {
        manyOpeners,
        opener + std::string(500000, ' ') + "x",
        opener + std::string(500000, ')'),
        opener + std::string(400000, '"'),
    };
    for (const std::string& s : scripts)
        EXPECT_FALSE(VTQPDFConventionCaculate(s).isConventionCaculate());
    const std::string longButValid = opener + "\"a\"" + std::string(300000, ' ') + "));";
    EXPECT_EQ(VTQPDFConventionCaculate(longButValid).getFields(), (Names{"a"}));
    // One character over the limit by itself. The script is refused although a complete call
    // stands at its start, so the limit applies to the whole text.
    const std::string tooLong(VTQPDFConventionCaculate::kMaxScriptLength + 1, ' ');
    EXPECT_FALSE(VTQPDFConventionCaculate(opener + "\"a\"));" + tooLong).isConventionCaculate());
}

namespace {

// An envelope without any field in it, used as the content of the preamble packet.
const char* const kTemplate = R"(<?xml version="1.0"?>
<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/">
</xdp:xdp>)";

// The body lands inside the subform form1, so a subform in the body is already the second level.
std::string xfaTemplate(const std::string& body)
{
    return "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\">" + body +
           "</subform></template>";
}

const std::string kBarcode = "<ui><barcode type=\"QRCode\"/></ui>";

// A form whose /XFA array holds the packets given as (name, XML); a name of "" adds a non-string.
TestDocument& withXfa(TestDocument& t, const std::vector<std::pair<std::string, std::string>>& packets)
{
    pdf_obj* array = t.parse("[]");
    for (const auto& [name, xml] : packets) {
        // The number takes the place of the name, so the array still alternates between a name
        // slot and a stream.
        if (name.empty())
            pdf_array_push_int(t.ctx(), array, 7);
        else
            pdf_array_push_drop(t.ctx(), array, pdf_new_string(t.ctx(), name.data(), name.size()));
        pdf_array_push(t.ctx(), array, t.addStream("<< >>", xml));
    }
    pdf_obj* form = t.add("<< /Fields [] >>");
    pdf_dict_put(t.ctx(), pdf_resolve_indirect(t.ctx(), form), PDF_NAME(XFA), array);
    t.setCatalog("AcroForm", form);
    return t;
}

}  // namespace

TEST(BarcodeFieldTest, NamesOfBarcodeFieldsAtTheirOneLevel)
{
    // The fields that count sit in a subform directly below form1. The field direct is one level
    // too high, deep is one too low, and text has no barcode. The nameless field in s2 is reported
    // as an empty string.
    const std::string body =
        "<field name=\"direct\">" + kBarcode + "</field>"
        "<subform name=\"s1\"><field name=\"one\">" + kBarcode + "</field>"
        "<field name=\"text\"><ui><textEdit/></ui></field>"
        "<subform><field name=\"deep\">" + kBarcode + "</field></subform></subform>"
        "<subform name=\"s2\"><field>" + kBarcode + "</field><field name=\"two\">" + kBarcode + "</field></subform>";
    TestDocument t;
    // The datasets packet carries the same XML, yet each name comes back once: the packet name
    // decides what is read.
    withXfa(t, {{"preamble", kTemplate}, {"template", xfaTemplate(body)}, {"datasets", xfaTemplate(body)}});
    EXPECT_EQ(t.doc().GetBarCodeAcroForm(), (Names{"one", "", "two"}));

    // The template stream's packet name must be exactly "template".
    TestDocument other;
    withXfa(other, {{"Template", xfaTemplate(body)}, {"template ", xfaTemplate(body)}});
    EXPECT_TRUE(other.doc().GetBarCodeAcroForm().empty());

    // A template split over two streams is read in order; an element between them changes nothing.
    TestDocument split;
    withXfa(split, {{"template", xfaTemplate("<subform><field name=\"p\">" + kBarcode + "</field></subform>")},
                    {"", xfaTemplate("<subform><field name=\"q\">" + kBarcode + "</field></subform>")}});
    EXPECT_EQ(split.doc().GetBarCodeAcroForm(), (Names{"p", "q"}));
}

TEST(BarcodeFieldTest, MissingOrBrokenTemplatesGiveNothing)
{
    // Here /XFA is a single stream and not an array of packets. Its template is well formed and
    // has a barcode field, but nothing is read from it.
    TestDocument single;
    pdf_obj* form = single.add("<< /Fields [] >>");
    pdf_dict_put(single.ctx(), pdf_resolve_indirect(single.ctx(), form), PDF_NAME(XFA),
                 single.addStream("<< >>", xfaTemplate("<subform><field name=\"x\">" + kBarcode + "</field></subform>")));
    single.setCatalog("AcroForm", form);
    EXPECT_TRUE(single.doc().GetBarCodeAcroForm().empty());

    TestDocument none;
    EXPECT_TRUE(none.doc().GetBarCodeAcroForm().empty());

    // The elements opened here are not closed, so a reader that recursed for each one would go
    // 200,000 calls deep.
    std::string deep = "<template><subform><subform><field name=\"z\">";
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    TestDocument hostile;
    withXfa(hostile, {{"template", "<template><subform"}, {"template", deep}, {"template", "\x01\x02 not xml"}});
    EXPECT_TRUE(hostile.doc().GetBarCodeAcroForm().empty());
}
