#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class TPDFAnnotation;

// One reply (author, time, text) for a reply list whose rows a list row answers for.
class ZQAnnotationListReplyItem : public QWidget {
    Q_OBJECT
public:
    explicit ZQAnnotationListReplyItem(QWidget* parent = nullptr);

    QWidget* contendView = nullptr;
    QLabel* authorLabel = nullptr;
    QLabel* timeLabel = nullptr;
    QLabel* infoLabel = nullptr;
    std::shared_ptr<TPDFAnnotation> replyAnnotation;

    void setUpUI();
    void reloadData();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
