#pragma once

#include "compare/ZQCompareFilesConfig.h"

#include "cards/ComponentCColorCustom.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentMarkView.h"
#include "inputs/ComponentInputNumber.h"
#include "selects/ComponentSelect.h"

#include <QDialog>
#include <QWidget>

#include <vector>

class QLabel;
class QGridLayout;

// What both compare settings sheets share: the title, the page ranges of the old and the new file,
// the colour swatches fed by the shared colour panel and OK, Cancel and Reset. Edits change only
// the working copy; OK stores it, Cancel reads it again from the store, Reset stores the defaults.
class ZQCompareSettingView : public QWidget,
                             public ComponentSelectDelegate,
                             public ComponentCColorDelegate {
    Q_OBJECT
public:
    ZQNCompareFilesTempConfig tempConfig;

    QLabel* titleLabel = nullptr;
    QLabel* pageRangeTitleLabel = nullptr;
    QLabel* oldFileRangeTitleLabel = nullptr;
    QLabel* newFileRangeTitleLabel = nullptr;
    ComponentSelect* oldFileRangeSelectView = nullptr;
    ComponentSelect* newFileRangeSelectView = nullptr;
    ComponentButton* confirmButton = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* resetButton = nullptr;

    virtual void reloadData();
    virtual void updateUILanguage();
    void updatePageRangeViewByView(ComponentSelect* select, int64_t pagesType, const QString& pagesString);
    void updatePageRangeDataWithIsNew(bool isNew);

    void confirmButtonAction();
    void cancelButtonAction();
    void resetButtonAction();
    // Opens the shared colour panel for a swatch, preset to the working copy's colour.
    void strokeColorChoose(QWidget* swatch, const std::optional<QColor>& color);
    // A colour picked in the panel for the swatch at that position.
    void colorChange(size_t swatch, const QColor& color);
    ComponentCColorCustom* swatch(size_t index) const { return m_swatches[index].view; }

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectTextDidEndEditing(ComponentSelect* select) override;
    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
    void componentCColorDidChoosePanelColor(QWidget* sender, const std::optional<QColor>& color) override;

signals:
    void closeRequested();

protected:
    ZQCompareSettingView(ZQCompareFilesType type, QWidget* parent);
    // Lays out the title and the page ranges; the kind's own rows go into `body`.
    void setUp();
    ComponentCColorCustom* addSwatch(QColor* color, double* opacity);
    QLabel* addLabel(const char* font, const char* color);
    QGridLayout* body = nullptr;
    // Each label with the key of its text.
    std::vector<std::pair<QLabel*, QString>> m_texts;

private:
    struct Swatch {
        ComponentCColorCustom* view;
        QColor* color;
        double* opacity;
    };
    std::vector<Swatch> m_swatches;
    void reloadSwatches();
    void beginEditing(ComponentSelect* select);
};

// The content compare's sheet: page ranges and the replace, insert and delete colours.
class ZQCompareContentSettingView : public ZQCompareSettingView {
    Q_OBJECT
public:
    explicit ZQCompareContentSettingView(QWidget* parent = nullptr);
    QLabel* compareColorLabel = nullptr;
    ComponentCColorCustom* replaceColorItem = nullptr;
    ComponentCColorCustom* insertColorItem = nullptr;
    ComponentCColorCustom* deleteColorItem = nullptr;
};

// The overlay compare's sheet: page ranges, each document's opacity and stroke colour, the blend
// mode and the fill option.
class ZQCompareCoveringSettingView : public ZQCompareSettingView,
                                     public ComponentInputNumberDelegate {
    Q_OBJECT
public:
    explicit ZQCompareCoveringSettingView(QWidget* parent = nullptr);

    ComponentInputNumber* opacityOldTextField = nullptr;
    ComponentInputNumber* opacityNewTextField = nullptr;
    ComponentCColorCustom* oldStrokeColorItem = nullptr;
    ComponentCColorCustom* newStrokeColorItem = nullptr;
    ComponentSelect* modelSelectView = nullptr;
    ComponentCheckBox* fillInButton = nullptr;

    // The blend modes the menu offers, in its order.
    static const std::vector<std::pair<const char*, int>>& blendModes();

    void reloadData() override;
    void updateUILanguage() override;
    void opacityTextDidEndEditing(ComponentInputNumber* input);
    void fillInButtonAction(ComponentCheckBox* box);

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentInputNumberDidValueChanged(ComponentInputNumber* input) override { opacityTextDidEndEditing(input); }
    void componentInputNumberDidFinishEditing(ComponentInputNumber* input) override { opacityTextDidEndEditing(input); }
    void componentInputNumberDidIncrease(ComponentInputNumber* input) override { opacityTextDidEndEditing(input); }
    void componentInputNumberDidDecrease(ComponentInputNumber* input) override { opacityTextDidEndEditing(input); }

private:
    void selectBlendMode();
};

// The sheet window of one kind's settings view; the compare window makes it once and reuses it.
class ZQCompareSettingViewController : public QDialog {
    Q_OBJECT
public:
    ZQCompareSettingViewController(ZQCompareFilesType type, QWidget* parent = nullptr);
    ZQCompareSettingView* settingView = nullptr;
};
