#pragma once

#include "print/ZQPosterManager.h"
#include "print/ZQPrintLayoutWindow.h"

class PosterPrintEditView;
class ZQPDFPosterPrintContentView;

// The poster print window: each page tiled over sheets at a scale, or split into a grid of
// pieces, with overlap, cut marks and labels, and a live preview of how each chosen page is cut:
// the page image with the cut lines over it, a page at a time.
class ZQPDFPosterPrintWindowController : public ZQPrintLayoutWindow {
    Q_OBJECT
public:
    ZQPDFPosterPrintWindowController(const std::shared_ptr<TPDFDocument>& document, const QString& documentName,
                                     QWidget* parent = nullptr);

    ZQPosterModel model() const;
    std::vector<TPDFSheet> layoutSheets() const override;
    // Points per unit of the overlap field: 28.4 for "cm", 2.84 for "mm", 72 for "inch".
    double overlapPointsPerUnit() const;

    PosterPrintEditView* printEditView = nullptr;
    // The cut lines over the previewed page (none until the first preview).
    ZQPDFPosterPrintContentView* previewGrid() const { return m_grid; }

protected:
    void selectChosen(ComponentSelect* select) override;
    void inputEnded(ComponentInput* input) override;
    void numberEnded(ComponentInputNumber* input) override;
    void markChanged(ComponentMarkView*) override { overlapEdited(); }
    void unitChosen() override { showOverlap(); }
    // The scale the previewed page prints at and the sheets it takes.
    void previewRebuilt() override;
    // The preview turns the chosen pages (in the order they print), not their sheets.
    int previewCount(const std::vector<TPDFSheet>& sheets) const override;
    bool showPreview(int index) override;

private:
    // Stores the overlap in points, no larger than the largest that still moves each piece on;
    // the field goes back to that largest value when it asked for more.
    void overlapEdited();
    void showOverlap();
    void showGrid();

    ZQPDFPosterPrintContentView* m_grid = nullptr;
    int m_previewedPage = -1;  // 0-based, in the document
    double m_overlap = 0;  // points
    int m_scale = 100;     // per cent
    int64_t m_lines = 2;
    int64_t m_columns = 2;
};
