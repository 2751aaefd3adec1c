#pragma once

#include "base/ComponentToolTipsHelp.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentMarkView.h"
#include "inputs/ComponentInput.h"
#include "inputs/ComponentInputNumber.h"
#include "navigation/ComponentPagination.h"
#include "selects/ComponentSelect.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <QWidget>

#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLabel;

// What the booklet, several-pages and poster settings panels share: a title with its help, a
// framed preview area with its pagination and size text, the unit, page range and comments
// selects, Cancel and Print, all from the component library. A panel keeps no layout settings:
// it fills its controls, and reports every change the user makes through its signals; its owner
// reads the controls. The look follows the theme and the texts the in-app language.
class ZQPrintEditPanel : public QWidget,
                         public ComponentSelectDelegate,
                         public ComponentInputDelegate,
                         public ComponentInputNumberDelegate,
                         public ComponentPaginationDelegate {
    Q_OBJECT
public:
    ~ZQPrintEditPanel() override;

    QWidget* contendView = nullptr;
    QLabel* titleLabel = nullptr;
    ComponentToolTipsHelp* titleTooltip = nullptr;
    QWidget* previewContendView = nullptr;
    // The owner puts its preview in here and sizes it.
    QWidget* previewInfoView = nullptr;
    ComponentPagination* paginationView = nullptr;
    QLabel* sizeValueLabel = nullptr;
    QLabel* pageSettingsLabel = nullptr;
    QLabel* psUnitLabel = nullptr;
    ComponentSelect* psUnitSelect = nullptr;
    QLabel* pageRangeLabel = nullptr;
    ComponentSelect* pageRangeSelect = nullptr;
    QLabel* commentsLabel = nullptr;
    ComponentSelect* commentsSelect = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* printButton = nullptr;

    // The full refresh: texts, fonts, colours, option lists and buttons. Every select keeps its
    // choice, every input and check box its value.
    void configUI();
    void updateUILanguage() { configUI(); }
    void updateUIThemeColor() { configUI(); }
    // On the next turn of the event loop, the sheet-size unit labels take the disabled colour
    // while their width input is disabled.
    void updateUnitLabel();
    // Where the owner may add a button of its own before Cancel.
    QHBoxLayout* buttonRow() const { return m_buttons; }
    // The row under the preview: the size text, then the pagination.
    QHBoxLayout* previewCaptionRow() const { return m_caption; }

    // Target actions of the marks and the two buttons.
    virtual void checkboxAction(ComponentMarkView* sender);
    void buttonAction(ComponentButton* sender);

    // The options of a select, its default, and whether its texts are looked up.
    struct SelectList {
        ComponentSelect* select = nullptr;
        QStringList keys;
        int defaultIndex = 0;
        bool localized = true;
    };
    // The option texts a select shows.
    static QStringList shownOptions(const SelectList& list);
    // The paper names of the page-size tool followed by "Custom".
    static QStringList paperOptions();
    // A mark is on when its record says selected.
    static bool isOn(const ComponentMarkView* mark);
    static void setOn(ComponentMarkView* mark, bool on);

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty>) override;
    void componentSelectTextDidEndEditing(ComponentSelect* select) override;
    void componentInputDidEndEditing(ComponentInput* input) override;
    void componentInputNumberDidIncrease(ComponentInputNumber* input) override;
    void componentInputNumberDidDecrease(ComponentInputNumber* input) override;
    void componentInputNumberDidFinishEditing(ComponentInputNumber* input) override;
    void componentPaginationDidValueChangedWithPagination(ComponentPagination* pagination) override;

signals:
    void checkBoxUpdated(ComponentMarkView* box);
    void selectUpdated(ComponentSelect* select);
    void selectEndedEditing(ComponentSelect* select);
    void inputEndedEditing(ComponentInput* input);
    void inputNumberEndedEditing(ComponentInputNumber* input);
    void paginationChanged(ComponentPagination* pagination);
    void buttonClicked(ComponentButton* button);

protected:
    // `titleKey` and `tooltipKey` are looked up; the subclass adds its rows to `form()` between the
    // preview and the buttons, then calls finishSetUp().
    ZQPrintEditPanel(const QString& titleKey, const QString& tooltipKey, QWidget* parent);
    void finishSetUp();

    // The settings' grid: a label column and a control column.
    QGridLayout* form() const { return m_form; }
    int addRow(QLabel* label, QWidget* control);
    int addRow(QLabel* label, std::initializer_list<QWidget*> controls);

    // A label of a looked-up key, with `suffix` after it, in a theme font and colour.
    QLabel* label(const QString& key, const QString& suffix = QString(), const char* font = "mac/body-s-regular",
                  const char* colour = "comp-field/colorText-filled-nor");
    // A label whose text the owner sets, in a theme font and colour.
    QLabel* ownerLabel(const char* font, const char* colour);
    ComponentSelect* select(const QStringList& keys, int defaultIndex, bool localized = true, bool pageRange = false);
    ComponentInput* input(const QString& text, bool creatable, const std::optional<QString>& characters,
                          bool disabled = false);
    ComponentInputNumber* numberInput(int minimum, int maximum, const QString& text, inputNumberValueType type);
    ComponentCheckBox* checkBox(const QString& key);
    ComponentRadio* radio(const QString& key, bool on);
    // Each pair keeps its two radios exclusive.
    void pairRadios(ComponentRadio* first, ComponentRadio* second);
    // A unit label that follows the enabled state of the width input.
    void followWidthInput(QLabel* unitLabel, ComponentInput* widthInput);
    // The unit, page-range and comments selects every panel has, with their first choices.
    void makeSharedSelects(int unitIndex, int commentsIndex);
    // The subclass's own refresh steps, run inside configUI().
    virtual void refreshOwn() {}

private:
    void refillSelect(const SelectList& list);
    void refreshLabels();

    struct Text {
        QLabel* label;
        QString key;
        QString suffix;
        const char* font;
        const char* colour;
    };
    struct Mark {
        ComponentMarkView* mark;
        QString key;
    };
    struct UnitLabel {
        QLabel* label;
        ComponentInput* widthInput;
    };

    ZQAppearanceHooks m_hooks;
    QString m_titleKey;
    QString m_tooltipKey;
    QGridLayout* m_form = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QHBoxLayout* m_caption = nullptr;
    std::vector<Text> m_texts;
    std::vector<std::pair<QLabel*, std::pair<const char*, const char*>>> m_ownerLabels;
    std::vector<SelectList> m_selects;
    std::vector<Mark> m_marks;
    std::vector<std::pair<ComponentRadio*, ComponentRadio*>> m_radioPairs;
    std::vector<UnitLabel> m_unitLabels;
};
