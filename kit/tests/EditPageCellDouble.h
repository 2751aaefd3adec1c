/*
 * Gives view tests an editing cell that draws nothing and keeps count of some of the calls it
 * gets. EditingView creates such a cell whenever the view asks for one, and cellOf() finds the
 * cell of a page again by asking the view about an area on that page. A test then reads the
 * counters on the cell and on the text view that the cell owns.
 */
#pragma once

// A stand-in for the content-editing cell, which its own subsystem builds: it does what the view
// relies on (opens its page's editor when given the page) and records the calls it receives.
#include "editing/model/TPDFEditArea.h"
#include "page/TPDFPage.h"
#include "view/TPDFEditPageView.h"
#include "view/TPDFView.h"

#include <QPointF>

#include <memory>
#include <vector>

namespace editingtest {

class RecordingPageTextView : public TPDFEditPageTextView {
public:
    int removeBlockChecks = 0;
    int pageRedraws = 0;
    std::vector<QPointF> moves;
    std::vector<std::shared_ptr<TPDFEditArea>> removed;
    void setNeedsDisplayPage() override { ++pageRedraws; }
    void endEditIsRemoveBlock() override { ++removeBlockChecks; }
    void moveEditArea(const Area&, const QPointF& offset) override { moves.push_back(offset); }
    void removeWithEditArea(const Area& area) override { removed.push_back(area); }
};

class EditPageCellDouble : public TPDFEditPageView {
public:
    explicit EditPageCellDouble(QWidget* parent) : TPDFEditPageView(QStringLiteral("edit"), parent) {}
    std::shared_ptr<TPDFPage> page() const override { return m_page; }
    void setPage(const std::shared_ptr<TPDFPage>& page) override
    {
        // Setting the same page again stops here, so beginEditing() runs once per change of page.
        // Null only drops the page; its editor is left open.
        if (page == m_page)
            return;
        m_page = page;
        if (m_page)
            m_page->beginEditing();
    }
    void setPdfView(TPDFView*) override {}
    TPDFEditPageTextView* pageTextView() const override { return &m_text; }
    void setNeedsDisplayPageLayer() override {}
    void setNeedsDisplayTextLayer() override { ++textLayerRedraws; }
    void setNeedsDisplayPageTileLayer() override {}
    void setContentScaleFactor(double) override {}
    void setPageLayerContentsScale(double) override {}
    void updateHighlightAnnotationLayer() override {}
    bool isLayerFinshedDisplay() const override { return true; }
    QRectF convertRectFromPage(const QRectF& rect) const override { return rect; }

    RecordingPageTextView& text() { return m_text; }
    int textLayerRedraws = 0;

private:
    std::shared_ptr<TPDFPage> m_page;
    // Mutable because pageTextView() is const but must hand out a pointer through which calls are
    // recorded.
    mutable RecordingPageTextView m_text;
};

// A page view whose editing cells are the stand-in.
class EditingView : public TPDFView {
public:
    TPDFEditPageView* makeEditPageView() override
    {
        return new EditPageCellDouble(pdfScrollView() ? static_cast<QWidget*>(pdfScrollView()->documentView()) : this);
    }
    EditPageCellDouble* cellOf(const std::shared_ptr<TPDFPage>& page)
    {
        // The cast is valid because makeEditPageView() creates cells of this type alone. The area
        // is a throwaway that only carries the page.
        return static_cast<EditPageCellDouble*>(currentEditPageViewWithEditingArea(
            std::make_shared<TPDFEditArea>(page, nullptr)));
    }
};

}  // namespace editingtest
