#pragma once

#include "widgets/base/ZQAppearanceHooks.h"

#include <QLabel>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class ComponentButton;
class ComponentCSelector;
class ComponentDivider;
class ComponentNavBarItem;

// One recommended item of the promotion content: its texts already in the interface language.
struct ZQHomeRecommondItem {
    QString name;
    QString tooltip;
    QString linkURL;
    QString version;
    // The addresses of its picture and of the picture under the pointer, in the current look.
    QString imageURL;
    QString hoverImageURL;
};
struct ZQHomeRecommondSection {
    QString name;
    QList<ZQHomeRecommondItem> content;
};
struct ZQHomeRecommondContent {
    std::optional<ZQHomeRecommondSection> products;
    std::optional<ZQHomeRecommondSection> others;
};

// The home tab's recommendation panel: a row of product cards and a list of other items from the
// promotion content (none until that content arrives), and the card that offers to make the app
// the default PDF viewer. The default-viewer questions run off the GUI thread.
class ZQHomeRecommondView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kSkippedVersion = QStringLiteral("recommondPDF-Qorvantel");
    static inline const QString kDefaultViewerKey = QStringLiteral("settingsDefaultPDFViewerKey");

    explicit ZQHomeRecommondView(QWidget* parent = nullptr);

    ComponentDivider* dividerView = nullptr;
    QWidget* productsBGView = nullptr;
    QLabel* productsLabel = nullptr;
    QWidget* othersBGView = nullptr;
    QLabel* othersLabel = nullptr;
    int othersTopConst = 24;
    QWidget* defaultInfoView = nullptr;
    QLabel* defaultInfoLabel = nullptr;
    ComponentButton* defaultInfoButton = nullptr;

    // The promotion content the panel reads on every reload: the promotion manager's unless a
    // provider is set; none gives no products or others.
    static void setContentProvider(std::function<std::optional<ZQHomeRecommondContent>()> provider);
    static std::optional<ZQHomeRecommondContent> promotionContent();

    void setupUI();
    void updateUILanguage();
    void updateUIThemeColor();
    void reloadData();
    void reloadDefaultInfoView();
    void setDefaultAppAction();
    void productsItemClick(ComponentCSelector* card);
    void othersItemClick(ComponentNavBarItem* item);
    // The default-viewer question of the last reload is answered (tests wait for it).
    bool isDefaultInfoSettled() const { return m_pendingQueries == 0; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyDefaultState(bool isDefault);
    void layoutParts();
    int m_pendingQueries = 0;
    ZQAppearanceHooks m_hooks;
};
