#pragma once

#include "widgets/base/ZQAppearanceHooks.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;

// The "Page Range" row of the conversion panels: five choices, the last of which turns the field
// into an editable one for typed page numbers. It reports the chosen index and, for the typed
// choice, the text when its editing ends; it checks nothing itself.
class ZQConvertPageRangeSettingItemView : public QWidget {
    Q_OBJECT
public:
    enum Item : int { allPages = 0, currentPage = 1, oddPages = 2, evenPages = 3, customize = 4 };

    explicit ZQConvertPageRangeSettingItemView(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_titleLabel; }
    QComboBox* pageRangeView() const { return m_pageRangeView; }
    std::function<void(int)> itemClick;
    std::function<void(const QString&)> textDidEndEditingCallback;

    // What the user does: choose an item, end the typing.
    void chooseItem(int index);
    void endEditing();
    QString text() const;
    void setText(const QString& text);
    void updateUILanguage();

private:
    static QStringList itemTexts();

    QLabel* m_titleLabel;
    QComboBox* m_pageRangeView;
    ZQAppearanceHooks m_hooks;
};
