#pragma once

#include "widgets/base/BaseXibView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class ComponentButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class ZQBox;
class ZQWhatsNewModel;

// One page's row: icon, title and up to three feature lines with their bullets, on a tinted
// background while the page is selected. A press anywhere on the row selects it.
class ZQWhatsNewLeftCollectionItem : public QWidget {
    Q_OBJECT
public:
    explicit ZQWhatsNewLeftCollectionItem(QWidget* parent = nullptr);

    QPointer<QLabel> titleLabel;
    QPointer<QLabel> subTitleLabel;
    QLabel* subTitleLabel2 = nullptr;
    QLabel* subTitleLabel3 = nullptr;
    QLabel* subPoint1 = nullptr;
    QLabel* subPoint2 = nullptr;
    QLabel* subPoint3 = nullptr;
    QPointer<QLabel> iconImageView;
    QPointer<ZQBox> box;
    QPointer<QWidget> backgroundView;
    std::function<void()> selectAction;
    std::shared_ptr<ZQWhatsNewModel> model;

    void updateViewColor();
    void reloadData();
};

// The what's-new window's left column: the version header, one row per page and the
// "Get Started" button that closes the window. The list alone moves the selection.
class ZQWhatsNewLeftView : public BaseXibView {
    Q_OBJECT
public:
    QPointer<QLabel> titleLabel;
    QLabel* titleSubLabel = nullptr;
    ComponentButton* tryItNowButton = nullptr;
    QPointer<QWidget> collectionView;
    QPointer<QScrollArea> scrollView;
    std::function<void(int index)> didSelectAction;
    int selectIndex = 0;

    const std::vector<std::shared_ptr<ZQWhatsNewModel>>& datas() const { return m_datas; }
    void setDatas(std::vector<std::shared_ptr<ZQWhatsNewModel>> datas);

    void setup() override;
    void updateUILanguage() override;
    void updateUIThemeColor() override;
    void loadNibContentView() override;
    void reloadData();
    void didSelectItem(int index);
    void tryItNowButtonAction();
    // The rows the list shows now, top to bottom.
    QList<ZQWhatsNewLeftCollectionItem*> items() const;

protected:
    explicit ZQWhatsNewLeftView(QWidget* parent = nullptr);
    friend class BaseXibView;

private:
    std::vector<std::shared_ptr<ZQWhatsNewModel>> m_datas;
    QVBoxLayout* m_rows = nullptr;
};
