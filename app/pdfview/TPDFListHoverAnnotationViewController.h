#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class TPDFAnnotation;

// The hover hint's content: the annotation's tool-tip text, white on translucent black, at most
// 16 lines.
class TPDFListHoverAnnotationViewController : public QWidget {
    Q_OBJECT
public:
    explicit TPDFListHoverAnnotationViewController(std::shared_ptr<TPDFAnnotation> annotation, QWidget* parent = nullptr);

    QLabel* contentLabel() const { return m_contentLabel; }
    std::shared_ptr<TPDFAnnotation> annotation() const { return m_annotation; }

    static constexpr int kMaximumLines = 16;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<TPDFAnnotation> m_annotation;
    QLabel* m_contentLabel = nullptr;
};
