#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class ComponentButton;
class QLabel;
class QLineEdit;

// The small sheet that asks for a template's name, to save settings as a new template or to
// rename one. It only collects a name that is not empty and hands it to saveHandler; storing it
// is the caller's work.
class ZQWatermarkSaveWindow : public QDialog {
    Q_OBJECT
public:
    explicit ZQWatermarkSaveWindow(QWidget* parent = nullptr);

    std::function<void(const std::optional<QString>&)> saveHandler;
    QString nameValue;

    QLabel* titleLabel() const { return m_titleLabel; }
    QLineEdit* nameInputView() const { return m_nameInput; }
    ComponentButton* saveButton() const { return m_saveButton; }
    ComponentButton* cancelButton() const { return m_cancelButton; }

    // Shows the window as a sheet of the parent's window with the name field editing.
    void beginSheet(const QString& title);
    void buttonClicked(ComponentButton* sender);
    void refresh();

private:
    QLabel* m_titleLabel = nullptr;
    QLineEdit* m_nameInput = nullptr;
    ComponentButton* m_cancelButton = nullptr;
    ComponentButton* m_saveButton = nullptr;
};
