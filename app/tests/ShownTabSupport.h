/*
 * Builds a laid-out, visible document tab for tests and takes it down again. The constructor goes
 * through document, layout, page view, toolbar, window exposure and load notice in that order,
 * then polls until the left pane exists. After that a test reads the tab's state through its view
 * manager or drives it through the secondary toolbar. The tab's view is a child of the window
 * while the tab is owned apart from it, so the destructor has to part the two first.
 */
#pragma once

#include "PageViewTestSupport.h"

#include "controls/ComponentButtonProperty.h"
#include "document/TPDFDocument.h"
#include "document/ZQDocumentPageView.h"
#include "document/ZQMainViewController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <filesystem>
#include <memory>

namespace doctest {

// A document tab in a shown window of 1300 × 900, its document loaded and its panes made.
struct ShownTab {
    QWidget window;
    std::unique_ptr<ZQMainViewController> tab = std::make_unique<ZQMainViewController>();
    TPDFListView* pages = nullptr;

    explicit ShownTab(const std::filesystem::path& file)
    {
        tab->setDocument(TPDFDocument::createWithURL(pageviewtest::qs(file)));
        window.resize(1300, 900);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tab->view());
        pages = ZQDocumentPageView::attach(*tab);
        tab->initToolbar();
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        pageviewtest::waitFor(60);
        tab->PDFViewDocumentDidLoaded();
        // Polls for at most 250 × 20 = 5000 ms and stops as soon as the pane exists.
        for (int i = 0; i < 250 && !tab->botaViewController(); ++i)
            pageviewtest::waitFor(20);
        pageviewtest::waitFor(60);
    }
    ~ShownTab()
    {
        // Takes the view out of the window's children before the tab goes, so that the window no
        // longer holds it when it is destroyed after the tab.
        tab->view()->setParent(nullptr);
        tab.reset();
    }
    ZQPDFViewManager& state() { return *tab->viewManager(); }
    // A click on the item of the secondary toolbar with that identifier.
    void clickToolbarItem(const QString& identifier)
    {
        ZQToolbarItem item;
        for (const ZQToolbarItem& candidate : tab->toolbarManager()->allPropertys())
            if (const auto button = std::dynamic_pointer_cast<ComponentButtonProperty>(candidate);
                button && button->identifier == identifier)
                item = candidate;
        ASSERT_TRUE(item) << identifier.toStdString();
        tab->pdfToolbarController()->secondToolBar.itemClicked(item);
        pageviewtest::waitFor(50);
    }
};

}  // namespace doctest
