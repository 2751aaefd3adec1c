#pragma once

#include <QString>
#include <QWidget>

class ComponentButton;
class ComponentTextarea;

// The editor block of the annotation list's rows: a text area over Cancel and a confirm button
// whose title the owner chooses ("Reply" by default). The owner sets the buttons' targets and
// the text area's delegate, and calls reloadButtonState when the text changes.
class ZQAnnotItemEditBaseView : public QWidget {
    Q_OBJECT
public:
    explicit ZQAnnotItemEditBaseView(QWidget* parent = nullptr);

    QWidget* contendView = nullptr;
    ComponentTextarea* editTextarea = nullptr;
    ComponentButton* editCancelBtn = nullptr;
    ComponentButton* editConfirmBtn = nullptr;
    // Distance from the text area's bottom to the editor's bottom: 40 with buttons, 4 without.
    int textareaBottomConst = 40;

    QString editString() const { return m_editString; }
    // Retitles (and resizes) the confirm button.
    void setEditString(const QString& title);
    void setUpUI();
    // The confirm button is enabled only while the text area holds text.
    void reloadButtonState();
    void hideButtons(bool hidden);
    QString text() const;
    void setText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    QString m_editString;
};
