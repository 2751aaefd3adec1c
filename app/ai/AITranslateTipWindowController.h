#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include <QtGlobal>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

// Asks before a whole file is translated, with the number of characters it holds. The buttons
// only report: the handler decides what happens to the window.
class AITranslateTipWindowController : public ZQNBaseWindowController {
public:
    using ActionHandle = std::function<void(AITranslateTipWindowController*, bool translate)>;

    // The one window controller of the run.
    static AITranslateTipWindowController& currentWC();

    // Shows the window with the count set before the call, filled anew on each show.
    void showWindow();
    void cancelAction();
    void confirmAction();
    void updateUIThemeColor() override;
    void updateUILanguage() override;

    qint64 totalChart = 0;
    ActionHandle actionHandle;

    QFrame* titleBox = nullptr;
    QLabel* charactersLabel = nullptr;
    QPushButton* cancelBtn = nullptr;
    QPushButton* confirmBtn = nullptr;

protected:
    QWidget* loadWindow() override;
    void windowDidLoad() override;

private:
    AITranslateTipWindowController() = default;
    void updateColors();
    void updateValues();
};
