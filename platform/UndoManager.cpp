/*
 * Keeps undo and redo stacks of groups of inverse calls. A registration goes into the innermost
 * open group; a closing group becomes an item of its parent or, at the top level, a new undo step.
 * Undo and redo share one routine, which runs a step while a collecting group catches what its
 * actions register, and puts that group on the opposite stack. The state and the collecting level
 * tell the other methods that such a run is under way. Observers hear of closes, undos and redos
 * by notification, and the change handler is called for finished steps.
 */
#include "platform/UndoManager.h"

#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QtDebug>

#include <algorithm>

namespace orlo {

UndoManager::UndoManager() : m_context(std::make_unique<QObject>()) {}

// Defined here because the header only declares QObject, and deleting m_context needs the complete
// type.
UndoManager::~UndoManager() = default;

bool UndoManager::registerUndo(const void* target, Action action)
{
    if (m_disabled > 0 || !action)
        return false;
    if (m_open.empty()) {
        if (!m_groupsByEvent) {
            qWarning("UndoManager: registration outside an undo group is ignored");
            return false;
        }
        beginUndoGrouping();
        m_eventGroupOpen = true;
        m_eventPassOver = false;
        // With m_context as the receiver, the queued call is dropped if the manager is destroyed
        // first, so `this` cannot dangle.
        QTimer::singleShot(0, m_context.get(), [this] { closeEventGroup(); });
    }
    // During an undo or redo the remaining redo steps must survive, or a second redo in a row
    // would find nothing.
    if (m_state == State::Normal)
        m_redoStack.clear();
    m_open.back()->items.push_back(Item{target, std::move(action), nullptr});
    return true;
}

void UndoManager::setActionName(const QString& name)
{
    // The outermost group becomes the step, so it takes the name even when called from a nested
    // group. During an undo that is the collecting group, whose name then wins over the name of
    // the step being undone.
    if (!m_open.empty())
        m_open.front()->actionName = name;
    else if (!m_undoStack.empty())
        m_undoStack.back()->actionName = name;
}

void UndoManager::beginUndoGrouping() { m_open.push_back(std::make_unique<Group>()); }

bool UndoManager::endUndoGrouping()
{
    // Outside a replay m_collectLevel is 0 and this means no group is open. During one it is
    // normally 1, which keeps an action from closing the collecting group.
    if (m_open.size() <= m_collectLevel) {
        qWarning("UndoManager: endUndoGrouping without an open group");
        return false;
    }
    closeGroup();
    // The pass of the event group ended while a group inside it was open: close it now.
    if (m_eventGroupOpen && m_eventPassOver && m_open.size() == 1)
        closeEventGroup();
    return true;
}

int UndoManager::groupingLevel() const { return int(m_open.size()); }

void UndoManager::closeGroup()
{
    // Posted while the group is still in m_open, so an observer can still register into it or name
    // it.
    notify(NSUndoManagerWillCloseUndoGroupNotification);
    std::unique_ptr<Group> group = std::move(m_open.back());
    m_open.pop_back();
    if (m_open.empty())
        m_eventGroupOpen = false;
    // An empty group would be a step that does nothing.
    if (group->items.empty())
        return;
    // A nested group becomes a single item of its parent, keeping its place in the order, and does
    // not count as a step of its own.
    if (!m_open.empty()) {
        m_open.back()->items.push_back(Item{nullptr, {}, std::move(group)});
        return;
    }
    // A top-level group closes outside an undo or redo: those collect their own groups.
    m_undoStack.push_back(std::move(group));
    changed(Change::Done);
}

// Runs from the timer. If the group was closed earlier, the flag is off, and a group a caller has
// opened since is left alone.
void UndoManager::closeEventGroup()
{
    if (!m_eventGroupOpen || m_open.empty())
        return;
    // A caller's group is still open inside. For example, an edit opens level 1, beginUndoGrouping
    // makes it 2 and the pass ends: the flag set here lets the matching endUndoGrouping close
    // both.
    if (m_open.size() > 1) {
        m_eventPassOver = true;
        return;
    }
    closeGroup();
}

void UndoManager::closeEventGroupNow()
{
    if (m_state == State::Normal && m_eventGroupOpen && m_open.size() == 1)
        closeGroup();
}

// Refuses when a caller's group is open, be it nested or at the top level. Closing the event's
// group may push a step and report Done before the undo itself begins.
bool UndoManager::closeEventGroupForUndo()
{
    if (m_open.size() > 1 || (!m_open.empty() && !m_eventGroupOpen)) {
        qWarning("UndoManager: undo or redo while a group is open");
        return false;
    }
    if (!m_open.empty())
        closeGroup();
    return true;
}

bool UndoManager::canUndo() const
{
    // An open event group with items counts already, because undo() closes it first and then takes
    // it back.
    return !m_undoStack.empty() || (m_open.size() == 1 && m_eventGroupOpen && !m_open.front()->items.empty());
}

bool UndoManager::canRedo() const { return !m_redoStack.empty(); }

bool UndoManager::undo()
{
    // The order matters: closing the event group can push the very step to undo, so the stack is
    // tested last.
    if (m_state != State::Normal || !closeEventGroupForUndo() || m_undoStack.empty())
        return false;
    const bool done = replay(m_undoStack, m_redoStack, State::Undoing);
    if (done) {
        notify(NSUndoManagerDidUndoChangeNotification);
        changed(Change::Undone);
    }
    return done;
}

bool UndoManager::redo()
{
    if (m_state != State::Normal || !closeEventGroupForUndo() || m_redoStack.empty())
        return false;
    const bool done = replay(m_redoStack, m_undoStack, State::Redoing);
    if (done) {
        notify(NSUndoManagerDidRedoChangeNotification);
        changed(Change::Redone);
    }
    return done;
}

// Runs the top step of `from`; what its actions register is collected in a group of its own,
// which goes on top of `to` with the step's name.
bool UndoManager::replay(std::vector<std::unique_ptr<Group>>& from, std::vector<std::unique_ptr<Group>>& to,
                         State state)
{
    // The step leaves its stack before it runs, so an action that calls removeAllActions does not
    // destroy the group being run.
    std::unique_ptr<Group> step = std::move(from.back());
    from.pop_back();
    const size_t base = m_open.size();
    m_open.push_back(std::make_unique<Group>());
    m_state = state;
    // From an empty m_open, base is 0 and the collecting level 1; anything above that was opened
    // by the actions.
    m_collectLevel = base + 1;

    // Whatever the actions do, even throw, the manager ends in a consistent state.
    struct Finish {
        UndoManager& manager;
        std::vector<std::unique_ptr<Group>>& to;
        const Group& step;
        size_t base;
        ~Finish()
        {
            // Groups left open are folded into the collecting group. That one is popped directly
            // rather than through closeGroup, which would push it on the undo stack and report
            // Done. If it is empty, nothing goes on `to`, and the step cannot be replayed the
            // other way.
            std::unique_ptr<Group> collected;
            // An action may have left groups open, or removed everything.
            while (manager.m_open.size() > base + 1)
                manager.closeGroup();
            if (manager.m_open.size() == base + 1) {
                collected = std::move(manager.m_open.back());
                manager.m_open.pop_back();
            }
            manager.m_state = State::Normal;
            manager.m_collectLevel = 0;
            if (collected && !collected->items.empty()) {
                if (collected->actionName.isEmpty())
                    collected->actionName = step.actionName;
                to.push_back(std::move(collected));
            }
        }
    } finish{*this, to, *step, base};
    run(*step);
    return true;
}

void UndoManager::run(Group& group)
{
    // Inverse calls are taken back newest first.
    for (auto it = group.items.rbegin(); it != group.items.rend(); ++it) {
        // Nested groups are reversed in place: A, (B, C), D runs as D, C, B, A.
        if (it->group)
            run(*it->group);
        else if (it->action)
            it->action();
    }
}

QString UndoManager::undoActionName() const
{
    // Follows canUndo: the open event group is what undo() would take back, even when it has no
    // name yet.
    if (m_open.size() == 1 && m_eventGroupOpen && !m_open.front()->items.empty())
        return m_open.front()->actionName;
    return m_undoStack.empty() ? QString() : m_undoStack.back()->actionName;
}

QString UndoManager::redoActionName() const { return m_redoStack.empty() ? QString() : m_redoStack.back()->actionName; }

QString UndoManager::undoMenuItemTitle() const
{
    const QString name = undoActionName();
    return name.isEmpty() ? QCoreApplication::translate("UndoManager", "Undo")
                          : QCoreApplication::translate("UndoManager", "Undo %1").arg(name);
}

QString UndoManager::redoMenuItemTitle() const
{
    const QString name = redoActionName();
    return name.isEmpty() ? QCoreApplication::translate("UndoManager", "Redo")
                          : QCoreApplication::translate("UndoManager", "Redo %1").arg(name);
}

void UndoManager::disableUndoRegistration() { ++m_disabled; }

void UndoManager::enableUndoRegistration()
{
    if (m_disabled > 0)
        --m_disabled;
    else
        qWarning("UndoManager: enableUndoRegistration without a matching disable");
}

// Drops groups that callers opened as well, and tells neither the observers nor the change
// handler.
void UndoManager::removeAllActions()
{
    m_undoStack.clear();
    m_redoStack.clear();
    m_open.clear();
    m_eventGroupOpen = false;
    m_eventPassOver = false;
    // Inside an undo or redo, what the rest of it registers still needs its collecting group.
    while (m_open.size() < m_collectLevel)
        m_open.push_back(std::make_unique<Group>());
}

void UndoManager::removeRedoActions() { m_redoStack.clear(); }

// Answers whether anything is left in the group, so that a nested group emptied here is erased
// from its parent too.
bool UndoManager::removeTarget(Group& group, const void* target)
{
    auto& items = group.items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](Item& item) {
                                   if (item.group)
                                       return !removeTarget(*item.group, target);
                                   return item.target == target;
                               }),
                items.end());
    return !items.empty();
}

void UndoManager::removeAllActionsWithTarget(const void* target)
{
    for (auto* stack : {&m_undoStack, &m_redoStack}) {
        // A step with no items left is erased, since undoing it would do nothing.
        stack->erase(std::remove_if(stack->begin(), stack->end(),
                                    [&](std::unique_ptr<Group>& g) { return !removeTarget(*g, target); }),
                     stack->end());
    }
    // Open groups stay open, emptied or not: their callers still end them.
    for (auto& group : m_open)
        removeTarget(*group, target);
}

void UndoManager::notify(const char* name) { NotificationCenter::defaultCenter().post(QString::fromLatin1(name), this); }

void UndoManager::changed(Change change)
{
    if (m_changeHandler)
        m_changeHandler(change);
}

}  // namespace orlo
