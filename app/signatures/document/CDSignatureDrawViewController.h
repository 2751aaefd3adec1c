#pragma once

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

class CDSDrawView;
class QPushButton;

// The sheet on which a signature appearance's picture is drawn with the mouse. Every showing
// starts with an empty pad; Save reports the drawing (0 × 0 when nothing was drawn) and closes,
// Cancel closes without a report.
class CDSignatureDrawViewController : public QDialog {
    Q_OBJECT
public:
    explicit CDSignatureDrawViewController(QWidget* parent = nullptr);

    CDSDrawView* drawView = nullptr;
    QPushButton* applyButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* clearButton = nullptr;
    // Handed in by the opener; the pad still starts empty.
    std::optional<QImage> drawImage;
    std::function<void(CDSignatureDrawViewController*, const QImage&)> actionBlock;

    void applyAction();
    void clearAction();
    void cancelAction();

protected:
    void showEvent(QShowEvent* event) override;
};
