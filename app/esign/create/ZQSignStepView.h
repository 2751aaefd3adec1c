#pragma once

#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class ComponentButton;
class ZQSignTask;

// One step's round marker of the step bar: a ring, filled in the step colour once reached.
class ZQSignStepMarker : public QWidget {
public:
    explicit ZQSignStepMarker(QWidget* parent = nullptr);
    bool filled = false;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The line from one step's marker to the next: dashed until the step is passed, then solid.
class ZQSignStepConnector : public QWidget {
public:
    explicit ZQSignStepConnector(QWidget* parent = nullptr);
    bool solid = false;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The bar across the top of a request being built: "eSign", the four steps and Next and Exit.
// It shows the request's step and reports the buttons; it never changes the step itself.
class ZQSignStepView : public QWidget {
public:
    explicit ZQSignStepView(QWidget* parent = nullptr);

    QLabel* nameLabel = nullptr;
    std::array<ZQSignStepMarker*, 4> stepBoxes{};
    std::array<ZQSignStepConnector*, 3> stepDividers{};
    std::array<QLabel*, 4> stepLabels{};
    ComponentButton* nextButton = nullptr;
    ComponentButton* exitButton = nullptr;

    std::shared_ptr<ZQSignTask> signTask;
    std::function<void(ZQSignStepView*)> nextAction;
    std::function<void(ZQSignStepView*)> exitAction;

    // Redraws the bar for the request's step, then re-checks Next.
    void reloadData();
    // Next is enabled when the request has a name, at least one document and valid signers.
    void updateNextButtonState();
    // The step whose caption is emphasised, -1 for none.
    int emphasisedStep() const { return m_emphasised; }

private:
    void buttonAction(ComponentButton* sender);
    int m_emphasised = -1;
};
