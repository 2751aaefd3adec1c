/*
 * Wraps engine action dictionaries as typed actions that read and write their entries through
 * tasks on the engine queue. The base constructors fill m_action, by copying an existing handle or
 * by making a new dictionary and setting its type, and the constructors of the kinds then add
 * their own entry. m_action stays null when the engine gives no valid dictionary, so the code that
 * works on it tests it first. Getters copy the engine's value into a local inside the task and
 * convert it after the task has ended.
 */
#include "navigation/TPDFAction.h"

#include "document/TPDFDocument.h"
#include "document/TPDFKitUtilities.h"
#include "navigation/TPDFDestination.h"
#include "queues/CTaskQueueManager.h"

#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQPDFAction.h"

#include <array>

namespace {

// The tasks capture locals by reference and the callers read those locals right afterwards, so the
// task must have finished when this returns.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// An absent entry and an empty one both become none, so a caller cannot tell them apart.
std::optional<QString> textOrNone(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The "N" entries of the named actions, by TPDFNamedActionName.
constexpr std::array<const char*, 6> kNamedActions = {nullptr, "NextPage", "PrevPage", "FirstPage", "LastPage",
                                                      "Print"};

}  // namespace

TPDFAction::TPDFAction(const VTQPDFAction& action)
{
    onEngine([&] { m_action = std::make_unique<VTQPDFAction>(action); });
}

// The type must be set here, because the constructors of the kinds add only their own entry. An
// invalid engine action leaves m_action null, and the object then answers as one without an
// action.
TPDFAction::TPDFAction(uint32_t newType)
{
    onEngine([&] {
        auto action = std::make_unique<VTQPDFAction>();
        if (!action->IsValid())
            return;
        action->SetType(static_cast<VTQPDFActionType>(newType));
        m_action = std::move(action);
    });
}

TPDFAction::~TPDFAction()
{
    // The handle is released inside an engine task; left to the member's own destructor, it would
    // go on whichever thread drops the action.
    if (m_action)
        onEngine([this] { m_action.reset(); });
}

int64_t TPDFAction::type() const
{
    if (!m_action)
        return -1;
    int64_t value = -1;
    onEngine([&] { value = static_cast<int64_t>(m_action->GetType()); });
    return value;
}

// ---------------------------------------------------------------- go-to

TPDFGoToAction::TPDFGoToAction(const std::shared_ptr<TPDFDestination>& destination)
    : TPDFAction(static_cast<uint32_t>(VTQPDFActionType_GoTo))
{
    auto document = destination ? destination->document() : nullptr;
    m_document = document;
    if (!destination || !m_action)
        return;
    // Asked for before the task below, since this call may submit an engine task of its own to
    // make the destination.
    VTQPDFDestination* engine = destination->destination();
    if (!engine)
        return;
    onEngine([&] {
        // A destination names a page of the document, which a detached dictionary cannot hold.
        if (document && document->document())
            m_action->BindToDocument(document->document()->GetDocument());
        m_action->SetDest(*engine);
    });
}

std::shared_ptr<TPDFDestination> TPDFGoToAction::destination() const
{
    auto document = m_document.lock();
    if (!document || !document->document() || !m_action)
        return nullptr;
    // The optional lets the handle leave the task without making an empty one on this thread; it
    // stays empty for an invalid destination.
    std::optional<VTQPDFDestination> found;
    onEngine([&] {
        VTQPDFDestination dest = m_action->GetDest(document->document());
        if (dest.IsValid())
            found = dest;
    });
    if (!found)
        return nullptr;
    auto result = std::make_shared<TPDFDestination>(document, *found);
    // The result holds its own copy by now, so this one is given up on the engine queue rather
    // than at the end of the scope.
    onEngine([&] { found.reset(); });
    return result;
}

// ---------------------------------------------------------------- URI

TPDFURLAction::TPDFURLAction(const std::optional<QString>& url) : TPDFAction(static_cast<uint32_t>(VTQPDFActionType_URI))
{
    // Without a URL the action keeps its type but gets no URI entry, and url() then returns none.
    if (!m_action || !url)
        return;
    const QByteArray bytes = nimbraKit_UTF8String(*url);
    onEngine([&] { m_action->SetURIPath(std::string(bytes.constData(), static_cast<size_t>(bytes.size()))); });
}

std::optional<QString> TPDFURLAction::url() const
{
    if (!m_action)
        return std::nullopt;
    std::string text;
    onEngine([&] { text = m_action->GetURIPath(); });
    return textOrNone(text);
}

// ---------------------------------------------------------------- named

TPDFNamedAction::TPDFNamedAction(TPDFNamedActionName name)
    : TPDFAction(static_cast<uint32_t>(VTQPDFActionType_Named))
{
    // Values outside 1 to 5 would miss the table or hit its null slot, so they write no name. For
    // example, 2 writes "PrevPage", which name() maps back to 2.
    if (!m_action || name < 1 || name > 5)
        return;
    onEngine([&] { m_action->SetNamedAction(kNamedActions[static_cast<size_t>(name)]); });
}

TPDFNamedActionName TPDFNamedAction::name() const
{
    if (!m_action)
        return TPDFNamedActionNone;
    std::string text;
    onEngine([&] { text = m_action->GetNamedAction(); });
    // Starts at 1 because slot 0 is a null pointer, which must not be compared with a std::string.
    for (size_t i = 1; i < kNamedActions.size(); ++i)
        if (text == kNamedActions[i])
            return static_cast<TPDFNamedActionName>(i);
    return TPDFNamedActionNone;
}

// ---------------------------------------------------------------- submit and reset

TPDFSubmitAction::TPDFSubmitAction(const std::optional<QString>& url)
    : TPDFAction(static_cast<uint32_t>(VTQPDFActionType_SubmitForm))
{
    if (!m_action || !url)
        return;
    // The conversion happens on the calling thread; the task gets the bytes with an explicit
    // length.
    const QByteArray bytes = nimbraKit_UTF8String(*url);
    onEngine([&] { m_action->SetURL(std::string(bytes.constData(), static_cast<size_t>(bytes.size()))); });
}

std::optional<QString> TPDFSubmitAction::url() const
{
    if (!m_action)
        return std::nullopt;
    std::string text;
    onEngine([&] { text = m_action->GetURL(); });
    return textOrNone(text);
}

TPDFResetFormAction::TPDFResetFormAction() : TPDFAction(static_cast<uint32_t>(VTQPDFActionType_ResetForm)) {}
