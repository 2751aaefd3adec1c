#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include "inputs/ComponentInput.h"
#include "selects/ComponentSelect.h"

#include <QLabel>

#include <memory>

class ComponentButton;
class ZQSignTask;
struct ZQSignTask_Stage;

// The "Change Signer" sheet: the owner picks one of the request's waiting stages, types the new
// signer's name and e-mail address, and OK sends the update-signer request. The sheet stays open
// until Cancel; the list reuses it for every request.
class DSChangeSignerWindowController : public ZQNBaseWindowController,
                                       public ComponentSelectDelegate,
                                       public ComponentInputDelegate {
    Q_OBJECT
public:
    explicit DSChangeSignerWindowController(QObject* parent = nullptr);
    ~DSChangeSignerWindowController() override;

    QWidget* contendView = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabelA = nullptr;
    QLabel* subTitleLabelB = nullptr;
    QLabel* signerLabel = nullptr;
    ComponentSelect* signerSelect = nullptr;
    QLabel* transferLabel = nullptr;
    QLabel* transferSignerLabel = nullptr;
    ComponentInput* nameInput = nullptr;
    ComponentInput* emailInput = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* okButton = nullptr;
    std::shared_ptr<ZQSignTask_Stage> curTaskStage;
    std::shared_ptr<ZQSignTask> signTask;

    void reloadData();
    void updateOKButtonState();
    void buttonAction(ComponentButton* sender);

    void componentSelectDidSelectWithView(ComponentSelect*, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentInputDidChanged(ComponentInput*) override { updateOKButtonState(); }
    void componentInputDidEndEditing(ComponentInput*) override {}

protected:
    void initContentView() override;
    void updateUILanguage() override;
    void updateUIThemeColor() override;

private:
    void removeWaitingView();
};
