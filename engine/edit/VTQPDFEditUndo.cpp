/*
 * Holds edits in a deque split by a position: commands below it are applied, those from it on are
 * undone. Undo runs the command just under the position and then steps down, Redo runs the one at
 * it and then steps up. The saved state is kept as such a position too, so code that removes or
 * joins commands has to shift or clear it.
 */
#include "edit/VTQPDFEditUndo.h"

#include "edit/VTQPDFEditCallback.h"

#include <vector>

void VTQPDFEditUndo::AddCommand(std::unique_ptr<VTQPDFEditCommand> command)
{
    if (!command)
        return;
    m_modified = true;
    ++m_added;
    RemoveTails();
    // Checked after the undone commands are cut, so that a full history with a redo tail doesn't
    // lose its oldest command needlessly.
    if (m_commands.size() >= kMaxCommands)
        dropHead();
    m_commands.push_back(std::move(command));
    m_position = m_commands.size();
    if (m_callback && m_callback->PEC_OnUndoRedoCallback) {
        m_callback->PEC_OnUndoRedoCallback(m_callback, 1, 0, m_pageIndex);
        m_log += "callback undo \n";
    } else {
        m_log += "callback error \n";
    }
    // The log is for diagnostics: its newest part is what matters.
    if (m_log.size() > 64 * 1024)
        m_log.erase(0, m_log.size() - 32 * 1024);
}

namespace {

// Commands taken back last to first and applied again first to last; the client hears of the
// first, the edit that made the others.
class VTQPDFEditSteps : public VTQPDFEditCommand {
public:
    explicit VTQPDFEditSteps(std::vector<std::unique_ptr<VTQPDFEditCommand>> steps) : m_steps(std::move(steps)) {}
    VTQPDFEditUndoResult Undo() override
    {
        VTQPDFEditUndoResult result;
        // The loop ends at step 0, so the result left over is the first step's.
        for (size_t i = m_steps.size(); i-- > 0;)
            result = m_steps[i]->Undo();
        return result;
    }
    VTQPDFEditUndoResult Redo() override
    {
        VTQPDFEditUndoResult result;
        for (size_t i = 0; i < m_steps.size(); ++i) {
            VTQPDFEditUndoResult done = m_steps[i]->Redo();
            if (i == 0)
                result = done;
        }
        return result;
    }

private:
    std::vector<std::unique_ptr<VTQPDFEditCommand>> m_steps;
};

}  // namespace

void VTQPDFEditUndo::JoinSince(size_t position)
{
    // Fewer than two commands since `position`, or undone ones still held, leave the history as it
    // is.
    if (position + 1 >= m_position || m_position != m_commands.size())
        return;
    // With position 3 and m_position 5, a saved state at 5 becomes 4, one at 4 falls inside the
    // joined step and is lost, and one at 3 stays.
    if (m_clean && *m_clean > position)
        m_clean = *m_clean == m_position ? std::optional<size_t>(position + 1) : std::nullopt;
    std::vector<std::unique_ptr<VTQPDFEditCommand>> steps;
    for (size_t i = position; i < m_commands.size(); ++i)
        steps.push_back(std::move(m_commands[i]));
    m_commands.resize(position);
    m_commands.push_back(std::make_unique<VTQPDFEditSteps>(std::move(steps)));
    m_position = m_commands.size();
}

VTQPDFEditUndoResult VTQPDFEditUndo::Undo()
{
    m_modified = true;
    VTQPDFEditUndoResult result;
    if (m_position > 0) {
        result = m_commands[m_position - 1]->Undo();
        --m_position;
    }
    DoUndoCallBack(true);
    return result;
}

VTQPDFEditUndoResult VTQPDFEditUndo::Redo()
{
    m_modified = true;
    VTQPDFEditUndoResult result;
    if (m_position < m_commands.size()) {
        result = m_commands[m_position]->Redo();
        ++m_position;
    }
    DoUndoCallBack(true);
    return result;
}

void VTQPDFEditUndo::notifyState()
{
    if (m_callback && m_callback->PEC_OnUndoRedoCallback)
        m_callback->PEC_OnUndoRedoCallback(m_callback, CanUndo() ? 1 : 0, CanRedo() ? 1 : 0, m_pageIndex);
}

void VTQPDFEditUndo::DoUpdateUICallback()
{
    VTQEditCallback::updateUI(m_callback, m_pageIndex);
}

void VTQPDFEditUndo::DoUndoCallBack(bool updateUI)
{
    notifyState();
    if (updateUI)
        DoUpdateUICallback();
}

void VTQPDFEditUndo::RemoveTails()
{
    // A saved state above the position is reached through the commands about to go; one equal to
    // it survives.
    if (m_clean && *m_clean > m_position)
        m_clean.reset();
    while (m_position < m_commands.size())
        m_commands.pop_back();
}

void VTQPDFEditUndo::RemoveHeads()
{
    if (m_commands.size() < 2)
        return;
    dropHead();
}

void VTQPDFEditUndo::dropHead()
{
    m_commands.pop_front();
    m_headDropped = true;
    if (m_position > 0)
        --m_position;
    // A saved state at 0 came before the dropped command, so no undo leads back to it; one at 3
    // becomes 2.
    if (m_clean)
        m_clean = *m_clean > 0 ? std::optional<size_t>(*m_clean - 1) : std::nullopt;
}
