#pragma once

#include "annotations/stamps/ZQSignature.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include "controls/ComponentButton.h"
#include "feedback/ComponentMessage.h"
#include "navigation/ComponentTabs.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ZQPDFSignatureDrawView;
class ZQPDFSignatureImageView;
class ZQPDFSignatureInputView;
class ZQSignatureManager;

// The sheet in which a hand signature is made, typed (Keyboard), drawn (Draw) or imported
// (Import). Create adds it at the front of the store, saves, reports it and closes; a
// signature that cannot be made leaves the sheet open with what the user made.
class ZQCreateSignWindowController : public ZQNBaseWindowController, public ComponentTabsDelegate {
    Q_OBJECT
public:
    static constexpr const char* kTouchTipShownKey = "ZQPDFSignatureDrawViewKey";

    // The store defaults to the user's (ZQSignatureManager::manager).
    explicit ZQCreateSignWindowController(ZQSignatureManager* store = nullptr, QObject* parent = nullptr);
    ~ZQCreateSignWindowController() override;

    QLabel* titleLabel = nullptr;
    ComponentTabs* typeTabs = nullptr;
    QWidget* infoContendView = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* createButton = nullptr;
    ZQPDFSignatureInputView* signTextView = nullptr;
    ZQPDFSignatureDrawView* signDrawView = nullptr;
    ZQPDFSignatureImageView* signImageView = nullptr;
    // The one-time touch notice; it goes once it has faded.
    QPointer<ComponentMessage> alertMessage;
    std::shared_ptr<ComponentTabsProperty> inputTabProperty, drawTabProperty, importTabProperty;
    int64_t signType = ZQSignature::Typed;
    // Told each new signature, after the store has it.
    std::function<void(ZQCreateSignWindowController*, const std::shared_ptr<ZQSignature>&)>
        zqCreateSignWindowControllerDidCreate;
    // Counts the touch notices shown (tests read it).
    int touchTipsShown = 0;

    void reloadTabs();
    void updateCreateButton();
    bool isCreateEnabled() const;
    void resetTabs();
    void cancel();
    // Makes, stores and reports the signature of the current tab; false (sheet kept) when none
    // could be made.
    bool create();
    std::shared_ptr<ZQSignature> makeSignature() const;
    void showTouchModeTip();

    void componentTabsDidSelected(ComponentTabs* tabs, std::shared_ptr<ComponentTabsProperty> property) override;

protected:
    void initContentView() override;
    // Each presentation starts from empty tabs on the tab that was current last.
    void initData() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;

private:
    void setupContent();
    ZQSignatureManager& store() const;

    ZQSignatureManager* m_store = nullptr;
};
