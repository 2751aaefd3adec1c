#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class ZQAnnotationListHeaderView;
class ZQAnnotationPageModel;

class ZQAnnotationListHeaderViewDelegate {
public:
    virtual ~ZQAnnotationListHeaderViewDelegate() = default;
    virtual void listHeaderViewDidModelUpdated(ZQAnnotationListHeaderView*) {}
};

// The header of one page section of the annotation list: "Page N", the number of annotations
// and the arrow of the section's expanded state. A click expands or collapses the section.
class ZQAnnotationListHeaderView : public QWidget {
    Q_OBJECT
public:
    explicit ZQAnnotationListHeaderView(QWidget* parent = nullptr);

    QWidget* contendView = nullptr;
    QLabel* expandImage = nullptr;
    QLabel* pageLabel = nullptr;
    QLabel* countLabel = nullptr;
    ZQAnnotationListHeaderViewDelegate* delegate = nullptr;

    std::shared_ptr<ZQAnnotationPageModel> annotPageModel() const { return m_annotPageModel; }
    // Stores the model, then reloadData and refreshUI.
    void setAnnotPageModel(const std::shared_ptr<ZQAnnotationPageModel>& model);
    void configUI();
    void reloadData();
    void refreshUI();
    void contendClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<ZQAnnotationPageModel> m_annotPageModel;
};
