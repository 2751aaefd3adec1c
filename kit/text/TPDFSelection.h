#pragma once

#include "page/TPDFPage.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A content-editing match as two engine character places, four numbers each.
struct TPDFEditCharRange {
    int32_t start[4] = {-1, -1, -1, -1};
    int32_t end[4] = {-1, -1, -1, -1};
};

// A piece of page text or a region of a page: where it lies, how it breaks into lines and, over
// several pages, one selection per page. A mutable value without a lock: one thread at a time.
class TPDFSelection {
public:
    using List = std::vector<std::shared_ptr<TPDFSelection>>;

    TPDFSelection();
    // A plain empty selection; the document is not kept.
    static std::shared_ptr<TPDFSelection> initWithDocument(const std::shared_ptr<TPDFDocument>&)
    {
        return std::make_shared<TPDFSelection>();
    }
    // The lines inside the rectangle; null when the page has no text page. Its bounds are the
    // rectangle itself and it has no colour of its own.
    static std::shared_ptr<TPDFSelection> create(const std::shared_ptr<TPDFPage>& page, const QRectF& rect);
    // All `range` of the page at `index`, as whole-document work makes it before the page object
    // may exist: the page is found by its index when first asked for, the lines and bounds are
    // worked out when asked for and not kept, and the text is the one read with the count.
    static std::shared_ptr<TPDFSelection> createForPageAtIndex(const std::shared_ptr<TPDFDocument>& document,
                                                               uint64_t index, const TPDFRange& range, QString text);
    ~TPDFSelection();
    // Page, bounds, range, lines, type and the edit fields; the lists are shared, not copied.
    std::shared_ptr<TPDFSelection> copy() const;
    // The page entry for the page (this selection itself when it lies on it), or null; finds
    // entries made by index without making their page objects.
    const TPDFSelection* entryForPage(const std::shared_ptr<TPDFPage>& page) const;
    // The rectangles of the lines, in page space, for drawing; an entry made by index works them
    // out once and keeps only the rectangles.
    std::vector<QRectF> lineBounds() const;
    // How many page texts read by whole-document work selections hold now: a debug counter,
    // read by tests to see that a cleared selection gives its memory back.
    static int64_t heldPageTextCount();
    // The characters of the page texts read by whole-document work that this selection holds,
    // its own or its page entries'.
    uint64_t heldTextLength() const;
    // One engine line as a line entry of the page.
    static std::shared_ptr<TPDFSelection> lineFromEngine(const struct VTQPDFSelection& line,
                                                         const std::shared_ptr<TPDFPage>& page);

    std::optional<QString> string() const;
    // Selected text as it goes to the clipboard: the page text's generated CR LF and lone CR
    // line ends become LF, line ends at either end (those a line selection carries) go, and a
    // ligature glyph's character (U+FB01 ...) becomes its letters.
    static QString pasteboardString(const QString& text);
    // pasteboardString(string()), made in one pass over the parts' texts without the joined text
    // between: a whole document's runs to millions of characters.
    QString pasteboardText() const;
    std::optional<QString> attributedString() const { return string(); }
    std::vector<std::shared_ptr<TPDFPage>> pages() const;
    QRectF boundsForPage(const std::shared_ptr<TPDFPage>& page) const;
    uint64_t numberOfTextRangesOnPage(const std::shared_ptr<TPDFPage>& page) const;
    TPDFRange rangeAtIndex(uint64_t index, const std::shared_ptr<TPDFPage>& page) const;

    // Over several pages, the lines of every page entry in order.
    List selectionsByLine() const;
    void setSelectionsByLine(List lines) { m_selectionsByLine = std::move(lines); }
    const List& selectionsByRange() const { return m_selectionsByRange; }
    void setSelectionsByRange(List ranges) { m_selectionsByRange = std::move(ranges); }
    const List& selectionsByPage() const { return m_selectionsByPage; }
    void setSelectionsByPage(List pages) { m_selectionsByPage = std::move(pages); }

    // Turns this selection into page entries (its own content first) and appends the other.
    void addSelection(const std::shared_ptr<TPDFSelection>& selection);
    void addSelections(const List& selections);
    // Grow a character range, never past the page's ends.
    void extendSelectionAtEnd(uint64_t count);
    void extendSelectionAtStart(uint64_t count);

    std::shared_ptr<TPDFPage> page() const;
    void setPage(const std::shared_ptr<TPDFPage>& page) { m_page = page; }
    const QList<QPointF>& transformedQuadPoints() const { return m_transformedQuadPoints; }
    void setTransformedQuadPoints(QList<QPointF> points) { m_transformedQuadPoints = std::move(points); }
    TPDFRange range() const { return m_range; }
    void setRange(const TPDFRange& range) { m_range = range; }
    QRectF bounds() const;
    void setBounds(const QRectF& bounds) { m_bounds = bounds; }
    std::optional<QColor> selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const std::optional<QColor>& color) { m_selectionColor = color; }
    std::optional<QColor> color() const { return m_selectionColor; }
    void setColor(const std::optional<QColor>& color) { m_selectionColor = color; }
    int64_t selectionType() const { return m_selectionType; }
    void setSelectionType(int64_t type) { m_selectionType = type; }
    int64_t selectionAtPageIndex() const { return m_selectionAtPageIndex; }
    void setSelectionAtPageIndex(int64_t index) { m_selectionAtPageIndex = index; }
    bool isEditPageSearch() const { return m_isEditPageSearch; }
    void setIsEditPageSearch(bool value) { m_isEditPageSearch = value; }
    bool isNewEditPage() const { return m_isNewEditPage; }
    void setIsNewEditPage(bool value) { m_isNewEditPage = value; }
    void* textarea() const { return m_textarea; }
    void setTextarea(void* area) { m_textarea = area; }
    int64_t editPageIndex() const { return m_editPageIndex; }
    void setEditPageIndex(int64_t index) { m_editPageIndex = index; }
    const TPDFEditCharRange& editRange() const { return m_editRange; }
    void setEditRange(const TPDFEditCharRange& range) { m_editRange = range; }

private:
    struct Bare {};
    explicit TPDFSelection(Bare) {}
    void extendTo(const TPDFRange& range);
    // The lines of an entry made by index, worked out from its page's text now.
    List linesOnDemand() const;
    void takePageSource(const TPDFSelection& other);
    void setPageText(std::optional<QString> text);
    bool isMadeByIndex() const { return m_pageText.has_value(); }

    bool m_isEditPageSearch = false;
    bool m_isNewEditPage = false;
    mutable std::weak_ptr<TPDFPage> m_page;
    // An entry made by index: its document and page index, the page's text as read, and the
    // line rectangles once drawn.
    std::weak_ptr<TPDFDocument> m_pageDocument;
    uint64_t m_pageIndex = 0;
    std::optional<QString> m_pageText;
    mutable std::optional<std::vector<QRectF>> m_lineBounds;
    QList<QPointF> m_transformedQuadPoints;
    List m_selectionsByLine;
    List m_selectionsByRange;
    List m_selectionsByPage;
    std::optional<QColor> m_selectionColor = QColor(100, 149, 237, 102);
    int64_t m_selectionType = 0;
    int64_t m_selectionAtPageIndex = 0;
    void* m_textarea = nullptr;
    int64_t m_editPageIndex = 0;
    TPDFRange m_range{kTPDFNotFound, 0};
    QRectF m_bounds;
    TPDFEditCharRange m_editRange;
};
