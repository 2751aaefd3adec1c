/*
 * Gives sidebar tests a visible page view on a generated PDF, and two ways to read its bookmarks:
 * from the open document and from a saved file through the qpdf tool. The two readers count pages
 * differently: the first passes on the document's page index, the second gives page numbers from
 * 1. Tests that compare them have to allow for that.
 */
#pragma once

#include "PageViewTestSupport.h"

#include "document/TPDFDocument.h"
#include "navigation/TPDFBookmark.h"
#include "pdfview/TPDFListView.h"
#include "support/FixtureFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace sidebartest {

using pageviewtest::drain;
using pageviewtest::qs;
using pageviewtest::waitFor;

// A page view showing a document opened from a made file.
struct ViewedFile {
    // Declared first and so destroyed last, after the view and the document made from the file in
    // it.
    orlo::test::FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    TPDFListView view;
    explicit ViewedFile(int pages, const std::string& name = "doc.pdf")
    {
        document = TPDFDocument::createWithURL(qs(folder.makePdf(name, pages)));
        view.resize(500, 600);
        view.setDocument(document);
        view.show();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and can't be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        waitFor(30);
    }
    void goTo(int64_t index)
    {
        // The view may arrive late, so the loop polls for at most 40 rounds and then gives up
        // silently. A test that depends on the page should check currentPageIndex itself.
        view.goToPageIndex(index, false);
        for (int i = 0; i < 40 && view.currentPageIndex() != index; ++i)
            waitFor(20);
        drain();
    }
};

// Label and page of each bookmark, newest first.
inline std::vector<std::pair<std::string, int64_t>> bookmarkList(TPDFDocument& document)
{
    // No list gives an empty result, and a bookmark without a label gives an empty string.
    std::vector<std::pair<std::string, int64_t>> out;
    if (const auto list = document.bookmarks())
        for (const auto& bookmark : *list)
            out.emplace_back(bookmark->label().value_or(QString()).toStdString(), bookmark->pageIndex());
    return out;
}

// What another reader finds under the "Bookmarks" outline item of a saved file: title and
// page counted from 1.
inline std::vector<std::pair<std::string, int>> savedBookmarks(const std::filesystem::path& file)
{
    const auto result = orlo::test::runTool({"qpdf", "--json", "--json-key=outlines", file.string()});
    // Output that isn't JSON parses to an empty document, so an empty result can also mean that
    // qpdf failed.
    const QJsonArray outlines =
        QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object().value("outlines").toArray();
    std::vector<std::pair<std::string, int>> out;
    for (const auto& item : outlines) {
        // Looks at top-level items and their direct children, not deeper.
        if (item.toObject().value("title").toString() != QLatin1String("Bookmarks"))
            continue;
        for (const auto& kid : item.toObject().value("kids").toArray())
            out.emplace_back(kid.toObject().value("title").toString().toStdString(),
                             kid.toObject().value("destpageposfrom1").toInt());
    }
    return out;
}

}  // namespace sidebartest
