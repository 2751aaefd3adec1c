#pragma once

#include "widgets/ZQNSearchReplaceRows.h"

#include "menus/ComponentGroup.h"

#include <QPointer>
#include <QWidget>

class ComponentButton;
class ComponentCSelector;
class InputMonitorTextField;
class QLabel;
class QLineEdit;
class ZQGradientView;

// The key a change dictionary holds the new text under.
inline const QString kZQSearchChangeNewKey = QStringLiteral("new");
// The two search options every sidebar search reads when it runs.
inline const QString kBotaSearchCaseSensitiveKey = QStringLiteral("BotaSearchCaseSensitiveKey");
inline const QString kBotaSearchWholeWordsKey = QStringLiteral("BotaSearchWholeWordsKey");

// The sidebar panes' search header: an options icon (a menu of Whole Words and Case Sensitive,
// kept in the settings), a field and a close button (code 2). A choice in the menu toggles its
// setting and sends code 1.
class ZQNBotaHeaderSearchView : public QWidget, public ComponentGroupDelegate, public ZQSearchRowSlots {
    Q_OBJECT
public:
    explicit ZQNBotaHeaderSearchView(QWidget* parent = nullptr);
    ~ZQNBotaHeaderSearchView() override;

    QWidget* leftBox = nullptr;
    QWidget* searchBox = nullptr;
    QWidget* rightBox = nullptr;
    QWidget* bottomLine = nullptr;
    ComponentGroup* searchGroupView = nullptr;
    ComponentButton* searchButton_ = nullptr;
    QLineEdit* input_ = nullptr;
    ComponentButton* closeButton_ = nullptr;

    void _searchAction();
    void _closeAction();
    void showOptionMenu(ComponentButton* from);
    void updateLineColor();
    // The option menu's entries as the settings stand now.
    static MenuItems optionItems();

    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentGroupDidDismiss(ComponentGroup* group) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The top of the sidebar's search page: the search row (options icon, field, replace-mode
// button, mini-window button, progress bar, line), the replace row and the result row.
class ZQNBotaSearchTopView : public QWidget, public ZQSearchRowSlots {
    Q_OBJECT
public:
    explicit ZQNBotaSearchTopView(QWidget* parent = nullptr);

    QWidget* topBox = nullptr;
    QWidget* centerBox = nullptr;
    QWidget* bottomBox = nullptr;
    // The replace row's height; the owner sets it (0 outside replace mode).
    int centerHeightConst = 0;
    void setCenterHeightConst(int height);

    decltype(valueDidChange) replaceValueDidChange;
    std::function<void(const QString&)> enterAction;

    qreal topHeight_ = 40;
    qreal centerHeight_ = 72;
    qreal bottomHeight_ = 32;
    qreal vSpace_ = 8;

    ComponentButton* searchButton_ = nullptr;
    InputMonitorTextField* searchInput_ = nullptr;
    ComponentCSelector* replaceReplaceItem = nullptr;
    ComponentButton* switchButton_ = nullptr;
    ZQNSearchReplaceItemView* centerView_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    ComponentButton* previousButton_ = nullptr;
    ComponentButton* nextButton_ = nullptr;
    QWidget* bottomLine_ = nullptr;
    ZQGradientView* _gradientView = nullptr;

    void searchAction();
    void replaceAction();
    void switchAction() { send(3, {}); }
    void previousAction() { send(4, {}); }
    void nextActon() { send(5, {}); }
    void updateProgress(double fraction);
    // The progress bar's share of the search row now (0 while hidden).
    double progressFraction() const { return m_progress; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void send(int code, const QVariantList& values);
    void layoutBoxes();
    double m_progress = 0;
};
