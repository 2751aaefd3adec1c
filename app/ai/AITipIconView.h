#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class ZQButton;

// The small AI robot button shown beside selected text: a click runs the owner's handler, and
// its right-click menu holds the one entry that hides it.
class AITipIconView : public QWidget {
public:
    using Handle = std::function<void(AITipIconView*)>;
    static constexpr int kHideItemTag = 1000;
    static constexpr int kSide = 28;

    static AITipIconView* ocCreateFunction(QWidget* parent = nullptr);
    explicit AITipIconView(QWidget* parent = nullptr);

    void clickAction();
    void menuItemClick();
    // The picture under the button: "pop-btn", or "pop-btn_hover" while the pointer is over it.
    QString hoverImageName() const { return m_imageName; }
    QMenu* menu() const;

    Handle clickHandle;
    Handle rightClickHandle;

    ZQButton* clickButton = nullptr;
    QLabel* hoverImage = nullptr;

private:
    void setImage(const QString& name);
    QString m_imageName;
};
