#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include <functional>

class QLabel;
class QPushButton;

enum class ZQRedactConfirmType : int { redactOne = 0, eraserOne = 1, redactAll = 2, eraserAll = 3 };

// The last question before marked content is removed for good, by redaction or by erasing. It
// only reports the answer (1 apply, 2 cancel); closing it and doing the work are its owner's.
class ZQRedactConfirmWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit ZQRedactConfirmWindowController(QObject* parent = nullptr);

    static constexpr int kApply = 1;
    static constexpr int kCancel = 2;

    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    QLabel* despLabel = nullptr;
    QPushButton* funcButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // Read when the window loads: set it before.
    ZQRedactConfirmType myType = ZQRedactConfirmType::redactOne;
    std::function<void(int)> itemClick;

    void initContentView() override;
    // The question takes the keyboard as it comes up, so that Return and Escape answer it.
    void own_beginSheetModalFor(QWidget* parent, Handler completionHandler) override;
    void updateUILanguage() override;
    void funcButtonAction();
    void cancelButtonAction();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
