#pragma once

#include "ZQNBaseWindowController.h"

#include <QPointer>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The sheet in which the user picks a page to go to. OK (or Return in the field) hands the combo
// box's text, unchanged, to the callback; Cancel (or Escape) only dismisses. While its window is loaded and not dismissed, the sheet is
// the current go-to-page sheet, which keeps it alive.
class ZQTextFieldSheetController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit ZQTextFieldSheetController(QObject* parent = nullptr);
    ~ZQTextFieldSheetController() override;

    QPointer<QLineEdit> textField;
    QPointer<QPushButton> okButton;
    QPointer<QPushButton> cancelButton;
    QPointer<QComboBox> pageBox;
    QPointer<QLabel> pageLabel;
    std::function<void(const QString&)> callback;

    void windowDidLoad() override;
    void updateUILanguage() override;
    // The buttons' action; the sender's tag (OK 1, Cancel 0) ends the sheet.
    void okAction(QPushButton* sender);
    void close();

    static ZQTextFieldSheetController* current();

protected:
    QWidget* loadWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
