/*
 * Tests the tree that is built from a document's optional content properties: how nesting is read
 * and written back, and how groups are added, removed, renamed, locked and given states. Each test
 * writes a small PDF with five groups, builds a LayerTree on it, and compares short text forms of
 * the nodes and of the stored order array. Changes made through nodes reach the document's
 * dictionaries at once, so the tests look there directly after a call. A node may stand for a
 * group or be only a title, and calls that need a group are expected to fail on a title.
 */
#include "RenderTestSupport.h"
#include "../page/PageFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/layers/LayerTree.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

using namespace orlo::test;

// Replaces each character outside ASCII with a question mark, so "Notes é" is compared as "Notes
// ?". The function is outside the unnamed namespace and has external linkage, so its name must
// stay unique in the test program.
std::string vtq_test_narrow(const std::wstring& w)
{
    std::string s;
    for (wchar_t c : w)
        s.push_back(c < 128 ? (char)c : '?');
    return s;
}

namespace {

// Objects 3 to 7 are groups G1 to G5; `props` is the body of /OCProperties, with the groups
// referred to as 3 0 R ... 7 0 R.
std::filesystem::path treeFixture(const FixtureFolder& folder, const std::string& props, const std::string& content = "")
{
    // With empty `props` the catalog gets no /OCProperties at all, although the five group objects
    // still exist. The page is object 8, which one case uses as an order entry that is no group,
    // and /P1 and /P2 in its resources are G1 and G2.
    return makeRawPdf(folder, "tree.pdf", {
        "<< /Type /Catalog /Pages 2 0 R" + (props.empty() ? std::string() : " /OCProperties << " + props + " >>") + " >>",
        "<< /Type /Pages /Kids [8 0 R] /Count 1 >>",
        "<< /Type /OCG /Name (G1) >>",
        "<< /Type /OCG /Name (G2) >>",
        "<< /Type /OCG /Name (G3) >>",
        "<< /Type /OCG /Name (G4) >>",
        "<< /Type /OCG /Name (G5) >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 9 0 R"
        " /Resources << /Properties << /P1 3 0 R /P2 4 0 R >> >> >>",
        streamObject("", content),
    });
}

// The trailing space lets the /D entry be appended directly.
const std::string kAllGroups = "/OCGs [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] ";

// The tree as text: a group by its name, a title in quotes, children in brackets.
std::string describe(const LayerNode* node)
{
    // The possible forms are G1 [G2] for a group with children, "T" [G1] for a title over a list,
    // and G1"Sub" [G2] for a group whose list has a title of its own. A title entry without text
    // shows as an empty pair of quotes.
    std::string out;
    for (const auto& child : node->GetChildren()) {
        if (!out.empty())
            out += " ";
        std::string name = vtq_test_narrow(child->GetName());
        out += child->HasLayer() ? name : "\"" + name + "\"";
        if (child->HasLayer() && child->HasTitle())
            out += "\"" + vtq_test_narrow(child->GetTitle()) + "\"";
        if (child->CountChildren())
            out += " [" + describe(child.get()) + "]";
    }
    return out;
}

// /D /Order written as text, groups by object number.
std::string orderText(VTQPDFDocument& doc)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* order = pdf_dict_getp(ctx, pdf_trailer(ctx, doc.GetDocument()), "Root/OCProperties/D/Order");
    // The lambda calls itself for nested arrays, which is why it is held in a std::function. An
    // entry that is neither array nor string is written as its object number, so [3 0 R [(Sub) 4 0
    // R]] becomes "3 [(Sub) 4]".
    std::function<std::string(pdf_obj*)> text = [&](pdf_obj* array) {
        std::string out;
        for (int i = 0; i < pdf_array_len(ctx, array); ++i) {
            pdf_obj* e = pdf_array_get(ctx, array, i);
            if (!out.empty())
                out += " ";
            if (pdf_is_array(ctx, e))
                out += "[" + text(e) + "]";
            else if (pdf_is_string(ctx, e))
                out += std::string("(") + pdf_to_text_string(ctx, e) + ")";
            else
                out += std::to_string(pdf_to_num(ctx, e));
        }
        return out;
    };
    return text(order);
}

int arrayLength(VTQPDFDocument& doc, const char* path)
{
    // A path that does not exist counts as 0, so a result of 0 means the array is either empty or
    // absent.
    fz_context* ctx = vtq::ctx();
    return pdf_array_len(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, doc.GetDocument()), path));
}

}  // namespace


// Takes each order array through a full round: read into a tree, written back, compared as text,
// and read once more into an equal tree.
TEST(LayerTree, ReadsAndWritesEveryNestingUnchanged)
{
    struct Case {
        const char* order;
        const char* tree;
        const char* written;
    };
    // An array right after a group holds that group's children, so in the first case 4 and 5 go
    // below G1 while 6 is its sibling. An array that opens with a string is a list with that
    // title.
    const Case cases[] = {
        {"[3 0 R [4 0 R 5 0 R] 6 0 R]", "G1 [G2 G3] G4", "3 [4 5] 6"},
        {"[[(T) 3 0 R 4 0 R]]", "\"T\" [G1 G2]", "[(T) 3 4]"},
        // A list that follows no group keeps its groups below an untitled entry.
        {"[[3 0 R 4 0 R] 5 0 R]", "\"\" [G1 G2] G3", "[3 4] 5"},
        // A title inside a group's list titles that list; the group keeps its own name.
        {"[3 0 R [(Sub) 4 0 R]]", "G1\"Sub\" [G2]", "3 [(Sub) 4]"},
        {"[3 0 R [4 0 R [5 0 R [6 0 R]]]]", "G1 [G2 [G3 [G4]]]", "3 [4 [5 [6]]]"},
        // A string straight in /Order and entries that are no groups are skipped.
        {"[(stray) 3 0 R 8 0 R 4 0 R]", "G1 G2", "3 4"},
    };
    for (const Case& c : cases) {
        FixtureFolder folder;
        auto doc = openDocument(treeFixture(folder, kAllGroups + "/D << /Order " + c.order + " >>"));
        LayerTree tree(*doc);
        EXPECT_FALSE(tree.IsEmpty());
        EXPECT_EQ(describe(tree.GetRootNode()), c.tree) << c.order;
        // The order is rewritten from the nodes, so what reading skipped is gone afterwards: the
        // last case loses its stray string and the page reference and is stored as "3 4".
        ASSERT_TRUE(tree.GetRootNode()->writetopdf());
        EXPECT_EQ(orderText(*doc), c.written) << c.order;
        LayerTree again(*doc);
        EXPECT_EQ(describe(again.GetRootNode()), c.tree) << c.order;
    }
}

TEST(LayerTree, ReadingChangesNothingInTheDocument)
{
    FixtureFolder folder;
    // The title Renamed belongs to the list below G1. Reading must keep it in the node and not
    // write it into the group as its name.
    auto doc = openDocument(treeFixture(folder, kAllGroups + "/D << /Order [3 0 R [(Renamed) 4 0 R]] >>"));
    fz_context* ctx = vtq::ctx();
    // This pointer is compared again at the end, so replacing the array would be noticed even if
    // the new one had the same content.
    pdf_obj* order = pdf_dict_getp(ctx, pdf_trailer(ctx, doc->GetDocument()), "Root/OCProperties/D/Order");
    {
        LayerTree tree(*doc);
        // Both trees are destroyed at the end of the block, so the checks after it cover copying
        // and destruction as well as reading.
        LayerTree copy(tree);
        // The nodes of a copy must point to the copy; pointing to the original would leave them
        // dangling once that is destroyed.
        EXPECT_EQ(copy.GetRootNode()->GetChild(0)->GetTree(), &copy);
        EXPECT_EQ(describe(copy.GetRootNode()), describe(tree.GetRootNode()));
    }
    EXPECT_EQ(pdf_dict_getp(ctx, pdf_trailer(ctx, doc->GetDocument()), "Root/OCProperties/D/Order"), order);
    pdf_obj* g1 = pdf_new_indirect(ctx, doc->GetDocument(), 3, 0);
    EXPECT_STREQ(pdf_dict_get_text_string(ctx, g1, PDF_NAME(Name)), "G1");
    pdf_drop_obj(ctx, g1);
    EXPECT_EQ(doc->SaveAsCopy(folder.file("out.pdf").c_str(), VTQPDFDocumentSaveFull, 0), true);
    // Asks qpdf for the raw object too, so the name is checked in the saved file and not only in
    // memory.
    ToolResult r = runTool({"qpdf", "--show-object=3", folder.file("out.pdf").string()});
    EXPECT_NE(r.output.find("(G1)"), std::string::npos) << r.output;
}

TEST(LayerTree, AddChildMakesARegisteredGroupAndRemoveChildTakesItOut)
{
    FixtureFolder folder;
    // Starts without any optional content properties, so the first added group has to create them.
    auto doc = openDocument(treeFixture(folder, ""));
    LayerTree tree(*doc);
    EXPECT_TRUE(tree.IsEmpty());
    LayerNode* root = tree.GetRootNode();
    // Without a tree there is no document to register the group in, so nothing is added; the root
    // is still empty for the next call.
    EXPECT_EQ(root->AddChild(0, L"Sketch", true, nullptr), nullptr);
    LayerNode* sketch = root->AddChild(0, L"Sketch", true, &tree);
    ASSERT_NE(sketch, nullptr);
    ASSERT_TRUE(sketch->HasLayer());
    EXPECT_FALSE(tree.IsEmpty());
    EXPECT_EQ(tree.GetBaseState(), LayerTree::kOn);
    // A list right after a group would read back as that group's children, so it goes first.
    LayerNode* notes = root->AddChild(-1, L"Notes \u00e9", false, &tree);
    ASSERT_NE(notes, nullptr);
    LayerNode* inner = notes->AddChild(0, L"Inner", true, &tree);
    ASSERT_NE(inner, nullptr);
    // Only Sketch and Inner are groups. Notes was added with false, so it is a title and is not
    // registered.
    EXPECT_EQ(arrayLength(*doc, "Root/OCProperties/OCGs"), 2);
    // Puts Inner into both the OFF and the Locked arrays, so that the removal below can be seen to
    // clear them along with the registration.
    EXPECT_TRUE(inner->SetDefaultVisible(false));
    EXPECT_TRUE(inner->SetLocked(true));
    std::string sketchNum = std::to_string(pdf_to_num(vtq::ctx(), sketch->GetDict()));
    std::string innerNum = std::to_string(pdf_to_num(vtq::ctx(), inner->GetDict()));
    // The title's list comes first, with Inner inside it. Written after Sketch, it would be read
    // back as Sketch's children.
    EXPECT_EQ(orderText(*doc), "[(Notes \u00e9) " + innerNum + "] " + sketchNum);

    ASSERT_TRUE(doc->SaveAsCopy(folder.file("added.pdf").c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(folder.file("added.pdf")));
    auto reread = openDocument(folder.file("added.pdf"));
    LayerTree fromFile(*reread);
    EXPECT_EQ(describe(fromFile.GetRootNode()), "\"Notes ?\" [Inner] Sketch");

    // The root has two children, so 2 is just past the end; indexes outside the range return 0 and
    // remove nothing.
    EXPECT_EQ(root->RemoveChild(2), 0);
    EXPECT_EQ(root->RemoveChild(-1), 0);
    EXPECT_EQ(root->RemoveChild(0), 1);  // the title entry with the group below it
    // Inner went with its parent entry, which leaves Sketch as the only registered group.
    EXPECT_EQ(arrayLength(*doc, "Root/OCProperties/OCGs"), 1);
    EXPECT_EQ(arrayLength(*doc, "Root/OCProperties/D/OFF"), 0);
    EXPECT_EQ(arrayLength(*doc, "Root/OCProperties/D/Locked"), 0);
    EXPECT_EQ(orderText(*doc), sketchNum);
}

TEST(LayerTree, LockVisibilityBaseStateAndUsage)
{
    FixtureFolder folder;
    auto doc = openDocument(treeFixture(folder, kAllGroups + "/D << /Order [3 0 R 4 0 R] /OFF [4 0 R] /BaseState /Unchanged >>"));
    LayerTree tree(*doc);
    LayerNode* g1 = tree.GetRootNode()->GetChild(0);
    LayerNode* g2 = tree.GetRootNode()->GetChild(1);
    // The file says /Unchanged, which is read as on.
    EXPECT_EQ(tree.GetBaseState(), LayerTree::kOn);
    // A value that is no known state is refused, and the base state can still be set normally
    // afterwards.
    EXPECT_FALSE(tree.SetBaseState((LayerTree::_UsageState)3));
    EXPECT_TRUE(tree.SetBaseState(LayerTree::kOff));
    EXPECT_EQ(tree.GetBaseState(), LayerTree::kOff);

    EXPECT_FALSE(g1->IsLocked());
    EXPECT_TRUE(g1->SetLocked(true));
    // Locking twice must not list the group twice, which the length of 1 below confirms.
    EXPECT_TRUE(g1->SetLocked(true));
    EXPECT_TRUE(g1->IsLocked());
    EXPECT_EQ(arrayLength(*doc, "Root/OCProperties/D/Locked"), 1);
    EXPECT_TRUE(g1->SetLocked(false));
    EXPECT_FALSE(g1->IsLocked());

    // G2 is in the file's OFF array. Making it visible has to take it out of there and enter it in
    // ON, so it never stands in both.
    EXPECT_FALSE(CheckOCGVisible(g2->GetDict(), *doc));
    EXPECT_TRUE(g2->SetDefaultVisible(true));
    EXPECT_EQ(arrayLength(*doc, "Root/OCProperties/D/OFF"), 0);
    EXPECT_EQ(arrayLength(*doc, "Root/OCProperties/D/ON"), 1);

    EXPECT_EQ(g1->GetViewUsage(), LayerTree::kNotSet);
    EXPECT_TRUE(g1->SetViewUsage(LayerTree::kOff));
    EXPECT_EQ(g1->GetViewUsage(), LayerTree::kOff);
    EXPECT_TRUE(g1->SetExportUsage(LayerTree::kOn));
    EXPECT_EQ(g1->GetExportUsage(), LayerTree::kOn);
    EXPECT_TRUE(g1->SetPrintUsage({"Watermark", LayerTree::kOn}));
    EXPECT_EQ(g1->GetPrintUsage().subtype, "Watermark");
    EXPECT_EQ(g1->GetPrintUsage().state, LayerTree::kOn);
    EXPECT_TRUE(g1->SetZoomUsage({0.5f, 4}));
    EXPECT_FLOAT_EQ(g1->GetZoomUsage().max, 4);
    // Removing one kind of usage must leave the others alone: the view state is still off here and
    // is cleared only by kUsageView.
    EXPECT_TRUE(g1->RemoveUsage(1));
    EXPECT_EQ(g1->GetViewUsage(), LayerTree::kOff);
    EXPECT_TRUE(g1->RemoveUsage(kUsageView));
    EXPECT_EQ(g1->GetViewUsage(), LayerTree::kNotSet);

    // A node with a null dictionary is a title without a group. It has nowhere to store a lock or
    // a usage, so the setters return false and the print state reads as not set.
    LayerNode title(&tree, L"T", nullptr);
    EXPECT_FALSE(title.SetLocked(true));
    EXPECT_FALSE(title.SetViewUsage(0));
    EXPECT_EQ(title.GetPrintUsage().state, LayerTree::kNotSet);
}

TEST(LayerTree, ChildrenGroupsAndPages)
{
    FixtureFolder folder;
    auto doc = openDocument(treeFixture(folder, kAllGroups + "/D << /Order [3 0 R [4 0 R 5 0 R] 6 0 R] >>",
                                        "/OC /P2 BDC 0 0 10 10 re f EMC"));
    LayerTree tree(*doc);
    LayerNode* root = tree.GetRootNode();
    std::vector<fpdf_ocg_t__*> groups;
    // Collects depth first, a group before its children, which gives 3, 4, 5, 6. G5 is registered
    // but missing from the order array, so it has no node and is not collected.
    GetOCGS(root, groups);
    std::vector<int> nums;
    for (auto* g : groups)
        nums.push_back(pdf_to_num(vtq::ctx(), g));
    EXPECT_EQ(nums, (std::vector<int>{3, 4, 5, 6}));

    // Positions out of range are clamped and not refused: -5 inserts at the front and 99 at the
    // end.
    LayerNode* front = root->AddChildInner(-5, L"front", false, &tree);
    EXPECT_EQ(front, root->GetChild(0));
    LayerNode* back = root->AddChildInner(99, L"back", false, &tree);
    EXPECT_EQ(back, root->GetChild(root->CountChildren() - 1));
    EXPECT_EQ(root->AddChildInner(0, L"x", false, nullptr), nullptr);

    VTQPDFPage page(doc.get(), 0);
    page.ParseContent();
    // The new front entry has moved G1 to index 1. The page's resources name both G1 and G2, but
    // its content marks only /P2, so being listed in the resources is not enough to count as being
    // in the page.
    EXPECT_FALSE(root->GetChild(1)->IsInPage(page));
    EXPECT_TRUE(root->GetChild(1)->GetChild(0)->IsInPage(page));
    EXPECT_TRUE(root->GetChild(1)->SetName(L"Renamed"));
    // The new name is written to the group's dictionary, not just kept in the node.
    EXPECT_STREQ(pdf_dict_get_text_string(vtq::ctx(), root->GetChild(1)->GetDict(), PDF_NAME(Name)), "Renamed");
    // Child 0 is the title added above, and without a group dictionary it cannot be renamed this
    // way.
    EXPECT_FALSE(root->GetChild(0)->SetName(L"no group"));
}
