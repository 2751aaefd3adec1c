#pragma once

#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class TPDFDestination;
class TPDFDocument;
class TPDFOutline;
class TPDFPage;

// One row of the sidebar's outline tree. A row holds its children; its parent only weakly, so no
// two rows hold each other. Whatever keeps a row out of the tree (an undo step) keeps its parent
// row too, so the row still knows where it belonged.
class ZQBOTAOutlineItem {
public:
    ZQBOTAOutlineItem();

    // Where the row is to be inserted among its parent's children, or where it stood when it was
    // removed.
    int64_t toIndex = -1;
    // The document's own item; a detached one without title while the row is a placeholder.
    std::shared_ptr<TPDFOutline> outline;
    // Title and destination a placeholder's outline gets when it is made.
    QString label;
    std::shared_ptr<TPDFDestination> destination;
    std::weak_ptr<ZQBOTAOutlineItem> parent;
    std::vector<std::shared_ptr<ZQBOTAOutlineItem>> children;
    bool select = false;
    bool hover = false;
    bool isEdit = false;
    bool isItemExpanded = false;
    // The children whose titles match the search.
    std::vector<std::shared_ptr<ZQBOTAOutlineItem>> searchChildren;

    bool isPlaceholder() const;
    // The number of rows above this one up to the root row.
    int depth() const;
    // The parent row; null for the root row and once nothing holds the parent any more.
    std::shared_ptr<ZQBOTAOutlineItem> parentRow() const { return parent.lock(); }
    // The row at the top of this row's tree.
    std::shared_ptr<ZQBOTAOutlineItem> topmost(const std::shared_ptr<ZQBOTAOutlineItem>& self) const;
};

using ZQBOTAOutlineItems = std::vector<std::shared_ptr<ZQBOTAOutlineItem>>;

// What the application reads and writes on the kit's outline items.
namespace zqoutline {

constexpr uint64_t kNotFound = uint64_t(std::numeric_limits<int64_t>::max());

// The page of the item's destination, else of its go-to action; none otherwise.
std::shared_ptr<TPDFPage> page(const TPDFOutline& outline);
uint64_t pageIndex(const TPDFOutline& outline);
std::optional<QString> pageLabel(const TPDFOutline& outline);
// 0 no action, 1 an action other than a web address, 2 a web address, 3 an e-mail ("mailto:").
int actionType(const TPDFOutline& outline);

// A new child with this title and destination at the index; null when the kit makes none.
std::shared_ptr<TPDFOutline> addChild(TPDFOutline& parent, const std::optional<QString>& label,
                                      const std::shared_ptr<TPDFDestination>& destination, uint64_t index);
std::shared_ptr<TPDFOutline> addLastChild(TPDFOutline& parent, const std::optional<QString>& label,
                                          const std::shared_ptr<TPDFDestination>& destination);
// Under the document's outline root, made first when the document has none.
std::shared_ptr<TPDFOutline> addForRoot(TPDFDocument& document, const std::optional<QString>& label,
                                        const std::shared_ptr<TPDFDestination>& destination, uint64_t index);
std::shared_ptr<TPDFOutline> addForRootLast(TPDFDocument& document, const std::optional<QString>& label,
                                            const std::shared_ptr<TPDFDestination>& destination);

bool isInside(const TPDFOutline& outline, const TPDFOutline& ancestor);
std::shared_ptr<TPDFOutline> previousSibling(const TPDFOutline& outline);
std::shared_ptr<TPDFOutline> nextSibling(const TPDFOutline& outline);
bool canPromote(const TPDFDocument& document, const TPDFOutline& outline);
bool canDemote(const TPDFDocument& document, const TPDFOutline& outline);
// Whether the item can go to the new parent at the index: a position counted without the item
// itself, and never into the item or below it.
bool canMove(const TPDFOutline& outline, const TPDFOutline& newParent, uint64_t index);
// Moves the item with its subtree; false, and nothing changed, when it cannot go there.
bool move(const std::shared_ptr<TPDFOutline>& outline, const std::shared_ptr<TPDFOutline>& newParent, uint64_t index);
// One level up right after its parent / to the end of its previous sibling; false when impossible.
bool promoteNext(const std::shared_ptr<TPDFOutline>& outline);
bool demoteLast(const std::shared_ptr<TPDFOutline>& outline);

}  // namespace zqoutline
