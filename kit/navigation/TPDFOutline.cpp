/*
 * Keeps a tree of shared items in step with the outline entries in a document. Reading has two
 * steps: a walk on the engine queue copies the engine items into plain nodes, then wrap turns
 * those into shared objects with strong links down and weak links up. Structural edits ask the
 * engine first and touch the child lists here only once it has agreed, so both trees keep the same
 * shape. Edits that went through end by marking the document changed. Items hold their document
 * weakly, and what needs it gives up once it is gone.
 */
#include "navigation/TPDFOutline.h"

#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "navigation/TPDFDestination.h"
#include "queues/CTaskQueueManager.h"

#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQPDFOutline.h"
#include "core/navigation/VTQPDFOutlineTree.h"

#include <algorithm>
#include <limits>
#include <set>

namespace {

// The call may return only after the task has run: the lambdas here capture locals by reference
// and their results are read on the next line.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// Outlines from files are walked with a visited set and these limits, so a chain that loops or
// a tree of absurd depth ends the reading instead of the program.
constexpr int kMaxDepth = 256;
// Counts the items of the whole tree, not of one level. Once it is reached the remaining stack is
// still emptied, but no node gets another child.
constexpr size_t kMaxItems = 1000000;

}  // namespace

// Holds the walk's result until wrap has made the shared objects. Children are stored by value, so
// a pointer to one holds only while its vector does not grow.
struct TPDFOutline::Node {
    VTQPDFOutline item;
    std::vector<Node> children;
};

TPDFOutline::TPDFOutline() = default;

TPDFOutline::~TPDFOutline()
{
    // The engine item is let go on the engine queue; an item that has none skips the wait for it.
    if (m_outline)
        onEngine([this] { m_outline.reset(); });
}

std::shared_ptr<TPDFOutline> TPDFOutline::create(const VTQPDFOutline& outline,
                                                 const std::shared_ptr<TPDFDocument>& document)
{
    Node root;
    onEngine([&] {
        root.item = outline;
        std::set<vtq::outline::ItemKey> seen;
        // The starting item counts as seen, so a chain below it that leads back to it ends there.
        if (outline.IsValid())
            seen.insert(vtq::outline::keyOf(outline.GetDict()));
        size_t items = 0;
        // Depth-first with an explicit stack of (node, depth).
        std::vector<std::pair<Node*, int>> stack{{&root, 0}};
        // The last node pushed is taken first, so subtrees are read from the last sibling to the
        // first. The order within each child list is still that of the chain.
        while (!stack.empty()) {
            auto [node, depth] = stack.back();
            stack.pop_back();
            // The start has depth 0. Items at depth 256 are therefore kept, but their own children
            // are not read.
            if (depth >= kMaxDepth)
                continue;
            for (VTQPDFOutline child = node->item.GetFirst(); child.IsValid() && items < kMaxItems;
                 child = child.GetNext()) {
                // An item met before ends the chain instead of being skipped, because everything
                // after it would repeat too. A chain A, B, A gives the children A and B.
                if (!seen.insert(vtq::outline::keyOf(child.GetDict())).second)
                    break;
                ++items;
                node->children.push_back(Node{child, {}});
            }
            // The pointers are taken only after the child list is complete, since a later
            // push_back could move the nodes. Each node is popped once, so its list does not grow
            // again.
            for (auto& child : node->children)
                stack.emplace_back(&child, depth + 1);
        }
    });
    auto result = wrap(root, document);
    // The engine copies of the walk go on the engine queue.
    onEngine([&] { root = Node{}; });
    return result;
}

// Calls itself once for each level; the depth limit of the walk also bounds this recursion. Each
// item waits for the engine queue once to get its own copy of the engine item.
std::shared_ptr<TPDFOutline> TPDFOutline::wrap(Node& node, const std::shared_ptr<TPDFDocument>& document)
{
    auto item = std::make_shared<TPDFOutline>();
    onEngine([&] { item->m_outline = std::make_unique<VTQPDFOutline>(node.item); });
    item->m_document = document;
    item->m_children.reserve(node.children.size());
    for (auto& child : node.children) {
        auto wrapped = wrap(child, document);
        // The parent holds the child strongly and the child holds the parent weakly, so a tree
        // nobody holds any more goes away as a whole.
        wrapped->m_parent = item;
        item->m_children.push_back(std::move(wrapped));
    }
    return item;
}

void TPDFOutline::markChanged() const
{
    if (auto document = m_document.lock())
        document->setIsNewModified(true);
}

// Looks the item up by identity on every call, so the answer follows inserts and removals. It is
// also 0 when the parent's list does not contain the item, so 0 alone does not prove first place.
uint64_t TPDFOutline::index() const
{
    auto parent = m_parent.lock();
    if (!parent)
        return 0;
    const auto& siblings = parent->m_children;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
    return it == siblings.end() ? 0 : static_cast<uint64_t>(it - siblings.begin());
}

std::shared_ptr<TPDFOutline> TPDFOutline::childAtIndex(uint64_t index) const
{
    if (!m_outline || index >= m_children.size())
        return nullptr;
    return m_children[index];
}

std::optional<QString> TPDFOutline::label() const
{
    if (!m_outline)
        return std::nullopt;
    std::optional<QString> title;
    onEngine([&] {
        // The call without a buffer asks for the length, taken as bytes of UTF-16 with the
        // terminator. "Abc" gives 8, so the buffer gets 5 units and 3 of them go into the string.
        const unsigned long length = m_outline->GetTitle(nullptr, 0);
        if (length == 0)
            return;
        std::vector<char16_t> buffer(length / 2 + 1, 0);
        m_outline->GetTitle(buffer.data(), static_cast<unsigned long>(buffer.size() * 2));
        // Only a terminator, or less, leaves no units: that is the empty title, unlike a length of
        // 0, which leaves the result without a value.
        const qsizetype units = static_cast<qsizetype>(length / 2) - 1;
        title = units > 0 ? QString(reinterpret_cast<const QChar*>(buffer.data()), units) : QStringLiteral("");
    });
    return title;
}

void TPDFOutline::setLabel(const std::optional<QString>& label)
{
    if (!m_outline)
        return;
    // A local copy, because the engine takes a pointer to writable text. Its size is in UTF-16
    // units, without a terminator.
    QString text = label.value_or(QString());
    onEngine([&] {
        m_outline->SetTitle(reinterpret_cast<unsigned short*>(text.data()), static_cast<int>(text.size()));
    });
    markChanged();
}

std::shared_ptr<TPDFDestination> TPDFOutline::destination() const
{
    auto document = m_document.lock();
    if (!document || !document->document() || !m_outline)
        return nullptr;
    // Carries the engine's value out of the task. The shared object is made from it outside the
    // queue, and the local value is then dropped on the queue again.
    std::optional<VTQPDFDestination> found;
    onEngine([&] {
        VTQPDFDestination dest = m_outline->GetDestination(document->document());
        if (dest.IsValid())
            found = dest;
    });
    if (!found)
        return nullptr;
    auto result = std::make_shared<TPDFDestination>(document, *found);
    onEngine([&] { found.reset(); });
    return result;
}

void TPDFOutline::setDestination(const std::shared_ptr<TPDFDestination>& destination)
{
    if (!destination || !m_outline)
        return;
    VTQPDFDestination* engine = destination->destination();
    if (!engine)
        return;
    onEngine([&] {
        // A PDF outline item leads somewhere by a destination or by an action, not by both, so the
        // other one is cleared first. setAction does the same the other way round.
        m_outline->SetAction(nullptr);
        m_outline->SetDestination(engine);
    });
    markChanged();
}

std::shared_ptr<TPDFAction> TPDFOutline::action() const
{
    if (!m_outline)
        return nullptr;
    std::optional<VTQPDFAction> found;
    // The type is read in the same task as the action, so choosing the class below needs no second
    // wait.
    VTQPDFActionType type = VTQPDFActionType_Unknown;
    onEngine([&] {
        // The engine answers a new, empty action for an item without one; only a stored entry
        // counts.
        if (!vtq::outline::hasEntry(m_outline->GetDict(), PDF_NAME(A)))
            return;
        VTQPDFAction action = m_outline->GetAction();
        if (action.IsValid()) {
            type = action.GetType();
            found = action;
        }
    });
    if (!found)
        return nullptr;
    std::shared_ptr<TPDFAction> result;
    if (type == VTQPDFActionType_URI) {
        result = std::make_shared<TPDFURLAction>(*found);
    } else if (type == VTQPDFActionType_GoTo) {
        auto goTo = std::make_shared<TPDFGoToAction>(*found);
        // Of the three kinds made here, only the go-to action is handed the document; it gets null
        // when the document has gone.
        goTo->setDocument(m_document.lock());
        result = goTo;
    } else {
        result = std::make_shared<TPDFAction>(*found);
    }
    onEngine([&] { found.reset(); });
    return result;
}

void TPDFOutline::setAction(const std::shared_ptr<TPDFAction>& action)
{
    if (!action || !action->action() || !m_outline)
        return;
    onEngine([&] {
        m_outline->SetDestination(nullptr);
        m_outline->SetAction(action->action());
    });
    markChanged();
}

std::shared_ptr<TPDFOutline> TPDFOutline::insertChildAtIndex(uint64_t index)
{
    auto document = m_document.lock();
    // The index may equal the number of children, which appends. It must also fit an int, the type
    // the engine takes.
    if (!document || !document->document() || !m_outline || index > m_children.size() ||
        index > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return nullptr;
    std::optional<VTQPDFOutline> created;
    onEngine([&] {
        VTQPDFOutline item = m_outline->InsertChildAtIndex(document->document(), static_cast<int>(index));
        if (item.IsValid())
            created = item;
    });
    if (!created)
        return nullptr;
    auto child = std::make_shared<TPDFOutline>();
    onEngine([&] {
        child->m_outline = std::make_unique<VTQPDFOutline>(*created);
        created.reset();
    });
    child->m_document = document;
    // The link up works only if a shared pointer owns this item, as it does for items from create
    // or from here; otherwise the child's parent stays empty.
    child->m_parent = weak_from_this();
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), child);
    markChanged();
    return child;
}

// Changes only the lists here, not the engine's entries, so the callers run it after the engine
// has moved or unlinked the item.
void TPDFOutline::detachFromParentList()
{
    auto parent = m_parent.lock();
    if (!parent)
        return;
    auto& siblings = parent->m_children;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; }),
                   siblings.end());
    m_parent.reset();
}

void TPDFOutline::insertChild(const std::shared_ptr<TPDFOutline>& child, uint64_t index)
{
    auto document = m_document.lock();
    if (!document || !document->document() || !m_outline || !child || !child->m_outline ||
        index > m_children.size() || index > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return;
    // Stays false when the engine refuses the item; then neither list nor parent changes and the
    // document is not marked.
    bool linked = false;
    onEngine([&] {
        linked = m_outline->InsertChildAtIndex(document->document(), child->m_outline.get(), static_cast<int>(index));
    });
    if (!linked)
        return;
    // The engine moved an item that was still linked elsewhere; so does the tree here, or the
    // item would sit in two lists.
    // The index counts the children without the moved item, as the engine's does.
    child->detachFromParentList();
    child->m_parent = weak_from_this();
    // The check above counted the moved item if it was already a child here. With A, B and C,
    // moving A to 3 passes; after the detach two children remain, so the index becomes 2 and A
    // goes last.
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(std::min<uint64_t>(index, m_children.size())),
                      child);
    markChanged();
}

void TPDFOutline::removeFromParent()
{
    auto document = m_document.lock();
    if (!document || !document->document() || !m_outline)
        return;
    bool removed = false;
    onEngine([&] { removed = m_outline->RemoveFromParent(document->document()); });
    if (!removed)
        return;
    // The item keeps its engine item and its document, which insertChild needs to link it in
    // again.
    detachFromParentList();
    markChanged();
}
