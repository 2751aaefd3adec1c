#pragma once

#include "view/TPDFEdgeInsets.h"

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

class TPDFDocument;
class VTQPDFHeaderFooter;

// The document's header and footer: six text slots (0 top left, 1 top centre, 2 top right,
// 3 bottom left, 4 bottom centre, 5 bottom right) inside the margins, on the pages of the page
// string. Loaded from the file when made; property changes stay in the object until update().
class TPDFHeaderFooter {
public:
    static constexpr int kSlotCount = 6;

    explicit TPDFHeaderFooter(const std::shared_ptr<TPDFDocument>& document);
    virtual ~TPDFHeaderFooter();
    TPDFHeaderFooter(const TPDFHeaderFooter&) = delete;
    TPDFHeaderFooter& operator=(const TPDFHeaderFooter&) = delete;

    std::optional<QString> pageString() const;
    void setPageString(const std::optional<QString>& pages);
    TPDFEdgeInsets margin() const;
    void setMargin(const TPDFEdgeInsets& margin);
    // An index past the last slot reads nothing and changes nothing.
    std::optional<QString> textAtIndex(int index) const;
    void setText(const std::optional<QString>& text, int index);
    // Always opaque: the slots keep no alpha.
    std::optional<QColor> textColorAtIndex(int index) const;
    void setTextColor(const QColor& color, int index);
    double fontSizeAtIndex(int index) const;
    void setFontSize(double size, int index);
    std::optional<QString> fontNameAtIndex(int index) const;
    void setFontName(const std::optional<QString>& name, int index);
    // Added to every running number: a page of index i gets start + i + offset, so an offset of
    // minus the first marked page's index numbers the marked pages from their start.
    int64_t pageOffset() const;
    void setPageOffset(int64_t offset);

    // These rewrite page content; the document's page objects are made anew after each.
    // update() takes the mark off every page first, then writes it on the pages of the string.
    virtual void update();
    void reload();
    bool clear();

    bool hasHeaderFooter() const { return m_hasMark; }
    std::shared_ptr<TPDFDocument> document() const { return m_document; }
    VTQPDFHeaderFooter* headerFooter() const { return m_headerFooter.get(); }

protected:
    struct BatesKind {};
    TPDFHeaderFooter(const std::shared_ptr<TPDFDocument>& document, BatesKind);

    // On the engine queue.
    void takeOffEveryPage();

    std::shared_ptr<TPDFDocument> m_document;
    std::unique_ptr<VTQPDFHeaderFooter> m_headerFooter;
    bool m_hasMark = false;

private:
    bool slotInRange(int index) const { return m_headerFooter && index >= 0 && index < kSlotCount; }
};
