#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QPushButton;

// A small colour chooser: a round swatch of the custom colour and a button that opens the
// colour panel on it. Each colour the panel reports becomes the custom colour and is handed to
// `clickHandle`.
class ZQColorChooseItem : public QWidget {
    Q_OBJECT
public:
    explicit ZQColorChooseItem(QWidget* parent = nullptr);
    ~ZQColorChooseItem() override;

    QFrame* customColorBox = nullptr;
    QPushButton* customColorButton = nullptr;
    QPushButton* colorbutton = nullptr;
    std::function<void(ZQColorChooseItem*, const QColor&)> clickHandle;

    std::optional<QColor> customColor() const { return m_customColor; }
    // Stores the colour and paints the swatch with it; no colour leaves the swatch clear.
    void setCustomColor(const std::optional<QColor>& color);

    void setupUI();
    void customColorButtonAction() {}
    // Opens the colour panel on the custom colour, white without one, with this view as target.
    void colorButtonAction();
    // The colour panel's action.
    void colorPanelAction(const QColor& color);
    // The colour panel closed: it lets go of this view.
    void windowWillClose();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void releasePanel();
    void applyShapes();

    std::optional<QColor> m_customColor;
};
