#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class TPDFDestination;
class TPDFDocument;
class VTQPDFAction;

// What an outline item, a link or a button does. Holds its own handle on the action dictionary;
// an action made by one of the kinds' constructors owns a new, detached dictionary until a
// holder takes it.
class TPDFAction {
public:
    // Wraps (a copy of the handle on) an existing engine action; every kind accepts one.
    explicit TPDFAction(const VTQPDFAction& action);
    virtual ~TPDFAction();
    TPDFAction(const TPDFAction&) = delete;
    TPDFAction& operator=(const TPDFAction&) = delete;

    // The engine action; use it only on the engine queue. Null for an action without one.
    VTQPDFAction* action() const { return m_action.get(); }
    // The engine's action number (1 GoTo, 6 URI, 10 Named ...); -1 without an engine action, 255
    // when the handle holds no dictionary.
    int64_t type() const;

protected:
    // A new detached action dictionary of the type.
    explicit TPDFAction(uint32_t newType);

    std::unique_ptr<VTQPDFAction> m_action;
};

class TPDFGoToAction : public TPDFAction {
public:
    using TPDFAction::TPDFAction;
    // A new go-to action leading to the destination (none for a destination without engine
    // destination); its document is the destination's.
    explicit TPDFGoToAction(const std::shared_ptr<TPDFDestination>& destination = nullptr);

    // A new object on every call; null without document, engine action or valid destination.
    std::shared_ptr<TPDFDestination> destination() const;
    std::shared_ptr<TPDFDocument> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<TPDFDocument>& document) { m_document = document; }

private:
    std::weak_ptr<TPDFDocument> m_document;
};

class TPDFURLAction : public TPDFAction {
public:
    using TPDFAction::TPDFAction;
    explicit TPDFURLAction(const std::optional<QString>& url = std::nullopt);
    // None when the entry is empty or absent.
    std::optional<QString> url() const;
};

// The viewer commands a named action knows; 0 writes none.
enum TPDFNamedActionName : int64_t {
    TPDFNamedActionNone = 0,
    TPDFNamedActionNextPage = 1,
    TPDFNamedActionPreviousPage = 2,
    TPDFNamedActionFirstPage = 3,
    TPDFNamedActionLastPage = 4,
    TPDFNamedActionPrint = 5,
};

class TPDFNamedAction : public TPDFAction {
public:
    using TPDFAction::TPDFAction;
    explicit TPDFNamedAction(TPDFNamedActionName name = TPDFNamedActionNone);
    // Compared exactly, letter case included; 0 for any other name.
    TPDFNamedActionName name() const;
};

class TPDFSubmitAction : public TPDFAction {
public:
    using TPDFAction::TPDFAction;
    explicit TPDFSubmitAction(const std::optional<QString>& url = std::nullopt);
    std::optional<QString> url() const;
};

class TPDFResetFormAction : public TPDFAction {
public:
    using TPDFAction::TPDFAction;
    TPDFResetFormAction();
};
