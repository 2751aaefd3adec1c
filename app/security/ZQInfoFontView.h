#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class ComponentDivider;
class ComponentEmpty;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class ZQInfoFontItemView;
class ZQInfoFontManager;
class ZQInfoFontModel;

class ZQInfoFontItemViewDelegate {
public:
    virtual ~ZQInfoFontItemViewDelegate() = default;
    virtual void zqInfoFontItemViewDidModelUpdated(ZQInfoFontItemView*) {}
};

// One font of the Fonts section: its name and whether it is embedded; expanded, also its type,
// its encoding and, for a font that is not embedded, the font drawn in its place.
class ZQInfoFontItemView : public QWidget {
    Q_OBJECT
public:
    explicit ZQInfoFontItemView(QWidget* parent = nullptr);

    QLabel* expandimage = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* fontTypeLabel = nullptr;
    QLabel* fontEncodingLabel = nullptr;
    QLabel* substituteFontLabel = nullptr;
    ComponentDivider* footerDivider = nullptr;
    ZQInfoFontItemViewDelegate* delegate = nullptr;
    std::shared_ptr<ZQInfoFontModel> fontModel;

    void refreshContent();
    void expandAction();
    // 32 collapsed; expanded 120 for an embedded font, 160 otherwise.
    static int rowHeight(const ZQInfoFontModel* model);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The Fonts section: one row per font of the window's font list, or "No Data" without fonts.
class ZQInfoFontView : public QWidget, public ZQInfoFontItemViewDelegate {
    Q_OBJECT
public:
    explicit ZQInfoFontView(QWidget* parent = nullptr);

    QScrollArea* collectionView = nullptr;
    ComponentEmpty* emptyView = nullptr;
    std::shared_ptr<ZQInfoFontManager> fontManager;

    void reloadData();
    QList<ZQInfoFontItemView*> rows() const;
    void zqInfoFontItemViewDidModelUpdated(ZQInfoFontItemView* row) override;

private:
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
};
