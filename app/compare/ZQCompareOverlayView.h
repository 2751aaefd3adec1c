#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ComponentCheckBox;
class QLabel;
class TPDFDocument;
class TPDFView;
class ZQCompareToolbar;

// The result of an overlay compare: the drawn document with the legend of the two stroke
// colours, its page and zoom bar (which "Bottom Toolbar" hides and shows), Save and Close.
class ZQCompareOverlayView : public QWidget {
    Q_OBJECT
public:
    explicit ZQCompareOverlayView(std::shared_ptr<TPDFDocument> document, QWidget* parent = nullptr);

    std::shared_ptr<TPDFDocument> document() const { return m_document; }
    TPDFView* pdfView() const { return m_view; }
    ZQCompareToolbar* toolbar() const { return m_toolbar; }
    // "Bottom Toolbar": the page toolbar is shown while it is checked.
    ComponentCheckBox* toolbarCheckBox() const { return m_toolbarCheckBox; }
    QLabel* titleLabel() const { return m_titleLabel; }

    // Below the first width the legend and the check box are hidden, below the second the page
    // toolbar too, whatever the check box says.
    static constexpr int kLegendWidth = 910;
    static constexpr int kToolbarWidth = 600;
    void adaptToWidth(int width);

    // Writes the drawn document to the path as a complete copy renamed into place.
    bool saveToPath(const QString& path);

    std::function<void(ZQCompareOverlayView*)> saveHandle;
    std::function<void(ZQCompareOverlayView*)> closeHandle;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<TPDFDocument> m_document;
    TPDFView* m_view;
    ZQCompareToolbar* m_toolbar;
    ComponentCheckBox* m_toolbarCheckBox;
    QLabel* m_titleLabel;
    QList<QWidget*> m_legendItems;
    bool m_showToolbar = true;
};

// The overlay result in a window of its own; Save asks for a file name.
class ZQCompareOverlayWindow : public QWidget {
    Q_OBJECT
public:
    explicit ZQCompareOverlayWindow(std::shared_ptr<TPDFDocument> document, QWidget* parent = nullptr);
    ZQCompareOverlayView* overlayView() const { return m_view; }

private:
    ZQCompareOverlayView* m_view;
};
