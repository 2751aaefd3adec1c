#pragma once

#include "ai/AIInfoConfig.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QLabel;

// The row of function buttons of the AI tools window, above its input: "AI Summarize" to
// "AI DeepThink" (DeepThink only while its remote switch is on) as flat buttons that flow into as
// many rows as the width needs, and a small close button that asks to empty the conversation.
// The view publishes the height its rows take through `viewHeight` and `frameCallback`.
class AITypeItemChooseView : public QWidget {
public:
    static inline constexpr int kButtonHeight = 24;
    static inline constexpr int kRowStep = 28;
    static inline constexpr int kCloseSize = 14;

    explicit AITypeItemChooseView(QWidget* parent = nullptr);

    std::function<void(AITypeItemChooseView*, AIConfigType)> chooseTypeHandle;
    std::function<void(AITypeItemChooseView*)> clearHandle;
    std::function<void()> frameCallback;

    // 30 for one row, 26 more for each further row.
    double viewHeight() const { return m_viewHeight; }
    int rowCount() const { return m_rows; }
    QPushButton* buttonFor(AIConfigType type) const;
    QPushButton* closeButton() const { return m_close; }
    // The tip of the close button while it shows, else null.
    QWidget* closeTip() const;

    void layoutButtons();
    void updateUIThemeColor();
    // Every button is enabled while no AI request runs, none while one does.
    void updateButtonsEnabled();
    // The function of a button of the row; none for any other sender.
    AIConfigType typeOfSender(const QObject* sender) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHover(QPushButton* button, bool hover);
    void showCloseTip(bool show);

    QList<QPushButton*> m_buttons;  // summarize, rewrite, proofread, translate, deepThink
    QPushButton* m_close = nullptr;
    QPointer<QLabel> m_tip;
    double m_viewHeight = 0;
    int m_rows = 0;
};
