#pragma once

#include "selects/ComponentSelect.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QLabel>
#include <QStringList>

#include <memory>

class ComponentButton;
class ComponentCheckBox;
class ComponentInput;
class ComponentToolTipsHelp;
class QFormLayout;
class QVBoxLayout;
class ZQSignTask;

// The property sheet of a placed field: the signer it belongs to, the settings of its kind, and
// Cancel and OK. Both buttons (and Escape and Return) only end the sheet: what it shows is not
// written to the field or to the request yet.
class ZQSignFieldPropertyWindowController : public ZQNBaseWindowController, public ComponentSelectDelegate {
    Q_OBJECT
public:
    ~ZQSignFieldPropertyWindowController() override;

    QWidget* contendView = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* signerLabel = nullptr;
    ComponentSelect* signerSelect = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* okButton = nullptr;
    // The buttons' widths, from their resolved properties.
    double cancelBtnWidthConst = 0;
    double okBtnWidthConst = 0;
    // The sheet's own request; nothing fills or reads it.
    const std::shared_ptr<ZQSignTask> signTask;

    // Shows the sheet over `parent` with the signers to choose from.
    void showFor(QWidget* parent, const QStringList& signerNames);
    // Builds the look and the lists anew (also on every theme change).
    virtual void setupUI();
    void buttonAction(QObject* sender);

protected:
    explicit ZQSignFieldPropertyWindowController(const char* name, QObject* parent);
    void initContentView() override;
    void updateUIThemeColor() override { setupUI(); }
    // The rows of the kind, between the signer row and the buttons.
    virtual void addKindRows(QFormLayout*) {}
    QLabel* rowLabel(const char* key);
    void styleRowLabel(QLabel* label, const char* key);
    ComponentInput* placeholderRow(QFormLayout* rows, QLabel*& label, const char* key);
    ComponentSelect* selectRow(QFormLayout* rows, QLabel*& label);

private:
    const char* m_name;
    QStringList m_signerNames;
};

class ZQSignPropertyWindowController : public ZQSignFieldPropertyWindowController {
    Q_OBJECT
public:
    explicit ZQSignPropertyWindowController(QObject* parent = nullptr);
    QLabel* placeholderLabel = nullptr;
    ComponentToolTipsHelp* placeholderTooltip = nullptr;
    ComponentInput* placeholderInput = nullptr;
    void setupUI() override;

protected:
    ZQSignPropertyWindowController(const char* name, QObject* parent);
    void addKindRows(QFormLayout* rows) override;
};

// The image field's sheet has the signature sheet's controls.
class ZQImagePropertyWindowController : public ZQSignPropertyWindowController {
    Q_OBJECT
public:
    explicit ZQImagePropertyWindowController(QObject* parent = nullptr);
};

class ZQTextPropertyWindowController : public ZQSignPropertyWindowController {
    Q_OBJECT
public:
    explicit ZQTextPropertyWindowController(QObject* parent = nullptr);
    QLabel* characterLabel = nullptr;
    ComponentInput* characterInput = nullptr;
    QLabel* textSizeLabel = nullptr;
    ComponentSelect* textSizeSelect = nullptr;
    ComponentCheckBox* textSizeCheckbox = nullptr;
    QLabel* textAlignmentLabel = nullptr;
    ComponentSelect* textAlignmentSelect = nullptr;
    ComponentCheckBox* textAlignmentCheckbox = nullptr;
    void setupUI() override;
    // Ticking a box changes nothing else.
    void checkboxAction(ComponentCheckBox*) {}

protected:
    void addKindRows(QFormLayout* rows) override;
};

class ZQDatePropertyWindowController : public ZQSignFieldPropertyWindowController {
    Q_OBJECT
public:
    explicit ZQDatePropertyWindowController(QObject* parent = nullptr);
    QLabel* dateTypeLabel = nullptr;
    ComponentSelect* dateTypeSelect = nullptr;
    QLabel* dateRangeLabel = nullptr;
    ComponentSelect* dateRangeSelect = nullptr;
    void setupUI() override;

protected:
    void addKindRows(QFormLayout* rows) override;
};
