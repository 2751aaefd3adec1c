#pragma once

#include "widgets/base/ZQAppearanceHooks.h"

#include "selects/ComponentSelect.h"

#include <QWidget>

#include <functional>

class QLabel;

// The "Page Range" row of the conversion panels: five choices, the last of which turns the field
// into an editable one for typed page numbers. It reports the chosen index and, for the typed
// choice, the text as it is typed and when its editing ends; it checks nothing itself.
class ZQConvertPageRangeSettingItemView : public QWidget, public ComponentSelectDelegate {
    Q_OBJECT
public:
    enum Item : int { allPages = 0, currentPage = 1, oddPages = 2, evenPages = 3, customize = 4 };

    explicit ZQConvertPageRangeSettingItemView(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_titleLabel; }
    ComponentSelect* pageRangeView() const { return m_pageRangeView; }
    std::function<void(int)> itemClick;
    std::function<void(const QString&)> textDidChangeCallback;
    std::function<void(const QString&)> textDidEndEditingCallback;

    // What the user does: choose an item, end the typing.
    void chooseItem(int index);
    void endEditing();
    // What the field shows; setText types into it.
    QString text() const;
    void setText(const QString& text);
    void updateUILanguage();

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectTextDidChange(ComponentSelect* select) override;
    void componentSelectTextDidEndEditing(ComponentSelect* select) override;

private:
    static MenuItems items();

    QLabel* m_titleLabel;
    ComponentSelect* m_pageRangeView;
    ZQAppearanceHooks m_hooks;
};
