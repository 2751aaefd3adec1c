#pragma once

#include "ComponentProgressCircle.h"
#include "FeedbackParts.h"
#include "base/ComponentTextLabel.h"
#include "controls/ComponentButton.h"

#include <QObject>

// A small progress window: a large progress ring, an optional information text and an optional
// cancel button whose click goes to a target of the caller's choice. Normal or compact. The
// window does not close under a running task: Escape and the window manager's close are the
// Cancel button when there is one and do nothing otherwise; the owner ends it with endSheet()
// or hides it.
class ComponentProgressWindowController : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentProgressWindowController*)>;

    // A new controller; its window is made when first asked for.
    static std::unique_ptr<ComponentProgressWindowController> windowController();
    ~ComponentProgressWindowController() override;

    ComponentButton* closeButton = nullptr;
    ComponentProgressBigCircle* progressView = nullptr;
    qreal progressWidthConst = 80;
    qreal progressBottomConst = 0;
    ComponentTextLabel* infoLabel = nullptr;

    bool isMinSize() const { return m_isMinSize; }
    void setIsMinSize(bool minSize) { m_isMinSize = minSize; }

    QWidget* window();
    bool isWindowLoaded() const { return m_window != nullptr; }

    void configProperty(bool unused = false);
    std::shared_ptr<ComponentProgressProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentProgressProperty> properties);

    void setupUI();
    void refreshUI();
    void contendButtonClick(ComponentButton* sender);
    void reloadData();
    // The target is held weakly; a missing target or action leaves clicks unanswered.
    void setTarget(QObject* target, Action action);

    // Shows the window as a sheet on the parent's window, and ends that sheet.
    void beginSheet(QWidget* parent);
    void endSheet();
    bool isSheetShown() const { return m_sheet.isShown(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ComponentProgressWindowController();
    void windowDidLoad();
    void layoutContent();

    std::unique_ptr<QWidget> m_window;
    std::shared_ptr<ComponentProgressProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
    bool m_isMinSize = false;
    FeedbackSheet m_sheet;
};
