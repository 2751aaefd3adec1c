#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class TPDFListView;
class ZQPageNumberPromptView;

class ZQPageNumberPromptViewDelegate {
public:
    virtual ~ZQPageNumberPromptViewDelegate() = default;
    // The bar's zoom buttons changed the view's scale.
    virtual void pageNumberPromptDidUpdateScaleFinish(ZQPageNumberPromptView*) {}
};

// The bar that floats over the bottom of a page view: back and forward, the page field with
// the page count, and zoom out, the scale and zoom in. Typing a page number goes there.
class ZQPageNumberPromptView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 288;
    static constexpr int kReadModeWidth = 366;
    static constexpr int kHeight = 40;

    explicit ZQPageNumberPromptView(QWidget* parent = nullptr);

    QToolButton* backButton = nullptr;
    QToolButton* forwordButton = nullptr;
    QWidget* forwordDivider = nullptr;
    QLineEdit* pageField = nullptr;
    QLabel* pageCountLabel = nullptr;
    QToolButton* zoomOutButton = nullptr;
    QLabel* scaleLabel = nullptr;
    QToolButton* zoomInButton = nullptr;

    QPointer<TPDFListView> pdfView;
    // An object that is also a ZQPageNumberPromptViewDelegate; held weakly.
    QPointer<QObject> delegate;

    void setNavigationShown(bool shown);
    void reloadData();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void goToTypedPage();
    void zoom(bool in);
    void placeParts();
};
