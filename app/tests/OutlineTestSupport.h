#pragma once

#include "SidebarTestSupport.h"

#include "navigation/TPDFOutline.h"
#include "pdfview/ZQBOTAOutlineItem.h"
#include "sidebar/ZQOutlineViewController.h"

#include <QItemSelectionModel>
#include <QMimeData>
#include <QTreeView>

#include <string>
#include <vector>

namespace outlinetest {

using sidebartest::drain;
using sidebartest::qs;
using sidebartest::waitFor;

// One outline item of a fixture: title, page counted from 1 (0: a web address instead) and kids.
struct Node {
    std::string title;
    int page = 1;
    std::vector<Node> kids;
};

// A PDF of `pages` pages with this outline (none for an empty list), written by hand and then
// rewritten by qpdf, so the file is qpdf's.
inline std::filesystem::path makeOutlinePdf(const orlo::test::FixtureFolder& folder, const std::string& name,
                                            int pages, const std::vector<Node>& outline)
{
    std::vector<std::string> objects(3 + size_t(pages) + 1);
    const int firstPage = 4;
    const int content = firstPage + pages;
    std::string kids;
    for (int p = 0; p < pages; ++p) {
        kids += std::to_string(firstPage + p) + " 0 R ";
        objects[size_t(firstPage - 1 + p)] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                                             std::to_string(content) + " 0 R >>";
    }
    objects[size_t(content - 1)] = "<< /Length 0 >>\nstream\n\nendstream";
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    objects[0] = outline.empty() ? "<< /Type /Catalog /Pages 2 0 R >>"
                                 : "<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R >>";
    // Items take numbers after the content; each list is linked First/Last/Prev/Next.
    std::function<std::pair<int, int>(const std::vector<Node>&, int)> write = [&](const std::vector<Node>& list,
                                                                                 int parent) {
        std::vector<int> numbers;
        for (size_t i = 0; i < list.size(); ++i) {
            objects.emplace_back();
            numbers.push_back(int(objects.size()));
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const Node& node = list[i];
            std::string body = "<< /Title (" + node.title + ") /Parent " + std::to_string(parent) + " 0 R";
            if (node.page > 0)
                body += " /Dest [" + std::to_string(firstPage + node.page - 1) + " 0 R /XYZ 0 792 0]";
            else
                body += " /A << /S /URI /URI (https://example.com/" + node.title + ") >>";
            if (i > 0)
                body += " /Prev " + std::to_string(numbers[i - 1]) + " 0 R";
            if (i + 1 < list.size())
                body += " /Next " + std::to_string(numbers[i + 1]) + " 0 R";
            if (!node.kids.empty()) {
                const auto [first, last] = write(node.kids, numbers[i]);
                body += " /First " + std::to_string(first) + " 0 R /Last " + std::to_string(last) + " 0 R /Count " +
                        std::to_string(node.kids.size());
            }
            objects[size_t(numbers[i] - 1)] = body + " >>";
        }
        return std::pair{numbers.front(), numbers.back()};
    };
    if (outline.empty()) {
        objects[2] = "<< >>";
    } else {
        const auto [first, last] = write(outline, 3);
        objects[2] = "<< /Type /Outlines /First " + std::to_string(first) + " 0 R /Last " + std::to_string(last) +
                     " 0 R /Count " + std::to_string(outline.size()) + " >>";
    }
    folder.writeFile("hand-" + name, orlo::test::pdfFromObjects(objects));
    const auto made = folder.file(name);
    orlo::test::runTool({"qpdf", folder.file("hand-" + name).string(), made.string()});
    return made;
}

// The nested fixture: three levels, a web-address item without page.
inline std::vector<Node> nestedOutline()
{
    return {{"Intro", 1, {}},
            {"Part A", 2, {{"A1", 2, {}}, {"A2", 3, {{"A2a", 3, {}}}}}},
            {"Part B", 4, {{"B1", 4, {}}, {"B2", 5, {}}, {"B3", 5, {}}}},
            {"Web", 0, {}}};
}

inline void writeTree(const QJsonArray& items, std::string& out)
{
    for (int i = 0; i < items.size(); ++i) {
        const auto item = items[i].toObject();
        if (i > 0)
            out += ",";
        out += item.value("title").toString().toStdString();
        const auto page = item.value("destpageposfrom1");
        out += ":" + (page.isDouble() ? std::to_string(page.toInt()) : std::string("-"));
        const auto kids = item.value("kids").toArray();
        if (!kids.isEmpty()) {
            out += "(";
            writeTree(kids, out);
            out += ")";
        }
    }
}

// The outline another reader finds in a file: "Title:page(kids),..." with "-" for no page.
inline std::string savedOutline(const std::filesystem::path& file)
{
    const auto result = orlo::test::runTool({"qpdf", "--json", "--json-key=outlines", file.string()});
    const QJsonArray outlines =
        QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object().value("outlines").toArray();
    std::string out;
    writeTree(outlines, out);
    return out;
}

// The same string read from the kit's tree in memory.
inline void describe(const TPDFOutline& outline, std::string& out)
{
    for (size_t i = 0; i < outline.children().size(); ++i) {
        const auto& child = outline.children()[i];
        if (i > 0)
            out += ",";
        out += child->label().value_or(QString()).toStdString() + ":";
        const uint64_t page = zqoutline::pageIndex(*child);
        out += page == zqoutline::kNotFound ? std::string("-") : std::to_string(page + 1);
        if (child->numberOfChildren() > 0) {
            out += "(";
            describe(*child, out);
            out += ")";
        }
    }
}

// A page view on an outline fixture.
struct OutlineFile {
    orlo::test::FixtureFolder folder;
    std::filesystem::path path;
    std::shared_ptr<TPDFDocument> document;
    TPDFListView view;
    explicit OutlineFile(const std::vector<Node>& outline, int pages = 5)
    {
        path = makeOutlinePdf(folder, "outline.pdf", pages, outline);
        open(path);
    }
    OutlineFile(const std::filesystem::path& file, bool)
    {
        open(file);
    }
    void open(const std::filesystem::path& file)
    {
        document = TPDFDocument::createWithURL(qs(file));
        view.resize(500, 600);
        view.setDocument(document);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        waitFor(30);
        view.undoManager().removeAllActions();
    }
    orlo::UndoManager& undo() { return view.undoManager(); }
    void goTo(int64_t index)
    {
        view.goToPageIndex(index, false);
        for (int i = 0; i < 40 && view.currentPageIndex() != index; ++i)
            waitFor(20);
        drain();
    }
    std::string tree()
    {
        std::string out;
        if (const auto root = document->outlineRoot())
            describe(*root, out);
        return out;
    }
    // Saved and read back by qpdf, which also checks the file.
    std::string saved(const std::string& name = "saved.pdf")
    {
        const auto file = folder.file(name);
        EXPECT_TRUE(document->writeToURL(qs(file)));
        EXPECT_TRUE(orlo::test::qpdfCheck(file));
        return savedOutline(file);
    }
    // The item at a path of child positions.
    std::shared_ptr<TPDFOutline> at(std::initializer_list<int> path)
    {
        auto item = document->outlineRoot();
        for (const int index : path)
            item = item ? item->childAtIndex(uint64_t(index)) : nullptr;
        return item;
    }
};

// The outline pane over a page view on a fixture (the nested one unless given), answering
// every question with yes. With every row expanded the nested rows are:
// 0 Intro, 1 Part A, 2 A1, 3 A2, 4 A2a, 5 Part B, 6 B1, 7 B2, 8 B3, 9 Web.
struct Pane {
    OutlineFile file;
    ZQOutlineViewController pane;
    explicit Pane(const std::vector<Node>& outline = nestedOutline())
        : file(outline)
    {
        pane.handdler().pdfView = &file.view;
        pane.confirm = [](const QString&, const QString&, const QString&) { return true; };
        pane.resize(260, 700);
        pane.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&pane));
        pane.reloadData();
        drain();
    }
    ZQBOTAOutlineView& tree() { return *pane.BOTAOutlineView(); }
    QTreeView& control() { return *tree().outlineView(); }
    // Selects the rows as the tree's control does (choosing one row goes to its page); the
    // first is the clicked row.
    void select(std::initializer_list<int> rows)
    {
        tree().cancelSelect();
        auto* selection = control().selectionModel();
        for (const int row : rows)
            selection->select(tree().model()->indexOf(tree().itemAtRow(row).get()), QItemSelectionModel::Select);
        tree().didSelect(false);
        tree().clickedRow = rows.size() ? *rows.begin() : -1;
    }
    void click(int row) { select({row}); }
    // Presses on a row as the user does, with the modifiers held.
    void press(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect rect = control().visualRect(tree().model()->indexOf(tree().itemAtRow(row).get()));
        QTest::mouseClick(control().viewport(), Qt::LeftButton, modifiers, rect.center());
        drain();
    }
    // Starts a drag of one row and drops it under the row `parentRow` (-1: the first level).
    bool drag(int row, int parentRow, int childIndex)
    {
        select({row});
        QMimeData mime;
        const auto item = tree().itemAtRow(row);
        if (!pane.BOTAOutlineViewWriteItems(&tree(), {item}, &mime))
            return false;
        return pane.acceptDrop(parentRow < 0 ? nullptr : tree().itemAtRow(parentRow), childIndex);
    }
    std::vector<std::string> shownTitles()
    {
        std::vector<std::string> titles;
        for (int row = 0, rows = tree().numberOfRows(); row < rows; ++row)
            titles.push_back(tree().itemAtRow(row)->outline->label().value_or(QString()).toStdString());
        return titles;
    }
};

}  // namespace outlinetest
