#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include <functional>

class ComponentButton;
class QLabel;

// Asks, once the rating schedule says a request is due, how the user likes the app: a review
// goes to the store's rating page, either negative answer to the feedback window with the
// question type "Feedback" and its attachments as they were. Every answer closes the window.
class ZQRateWindowController : public ZQNBaseWindowController {
public:
    ZQRateWindowController();

    // Shows the window when a rating request is due now (it records the request).
    static void showIfRequestDue();

    void showWindow();
    void rateUsAction();
    void feedBackAction();
    void contactAction();
    void closeAction();
    // Closes the window, then runs closeBlock.
    void close();
    void updateUILanguage() override;
    void updateUIThemeColor() override;

    std::function<void(ZQRateWindowController*)> closeBlock;

    QLabel* imageView = nullptr;
    QLabel* titleLabel = nullptr;
    ComponentButton* reviewButton = nullptr;
    ComponentButton* feekbackButton = nullptr;
    ComponentButton* contactButton = nullptr;
    ComponentButton* closeButton = nullptr;

protected:
    QWidget* loadWindow() override;
    void windowDidLoad() override;
};
