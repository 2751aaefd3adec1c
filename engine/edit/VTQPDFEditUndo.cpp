#include "edit/VTQPDFEditUndo.h"

#include "edit/VTQPDFEditCallback.h"

void VTQPDFEditUndo::AddCommand(std::unique_ptr<VTQPDFEditCommand> command)
{
    if (!command)
        return;
    m_modified = true;
    while (m_position < m_commands.size())
        m_commands.pop_back();
    if (m_commands.size() >= kMaxCommands)
        m_commands.pop_front();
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
    while (m_position < m_commands.size())
        m_commands.pop_back();
}

void VTQPDFEditUndo::RemoveHeads()
{
    if (m_commands.size() < 2)
        return;
    m_commands.pop_front();
    if (m_position > 0)
        --m_position;
}
