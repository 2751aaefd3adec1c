#pragma once

#include <QFrame>
#include <QScrollArea>
#include <QSplitter>
#include <QTextEdit>

#include <functional>
#include <optional>

// A scroll view whose owner can fix the document's size: the document view gets that width and
// at least the visible height.
class ZQScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit ZQScrollView(QWidget* parent = nullptr);
    std::optional<QSize> contentViewSize;
    void layoutDocumentView();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The plain box that holds segmented controls.
class ZQSegmentedBox : public QFrame {
    Q_OBJECT
public:
    explicit ZQSegmentedBox(QWidget* parent = nullptr) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }
};

// A split view whose first two divider positions can be read, set and animated.
class ZQSplitView : public QSplitter {
    Q_OBJECT
    Q_PROPERTY(int firstSplitPosition READ firstSplitPosition WRITE setFirstSplitPosition)
    Q_PROPERTY(int secondSplitPosition READ secondSplitPosition WRITE setSecondSplitPosition)
public:
    explicit ZQSplitView(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
    bool animating = false;
    // The pane's far edge when it is there and not collapsed; else the divider's smallest place.
    int firstSplitPosition() const { return splitPosition(0); }
    void setFirstSplitPosition(int position) { moveSplitter(position, 1); }
    int secondSplitPosition() const { return splitPosition(1); }
    void setSecondSplitPosition(int position) { moveSplitter(position, 2); }
    // Animates a divider ("firstSplitPosition" or "secondSplitPosition") to the position.
    void animateSplitPosition(const QByteArray& key, int position, int milliseconds = 250);
    static QColor dividerColor() { return Qt::white; }

private:
    int splitPosition(int pane) const;
};

// A see-through overlay that keeps presses from what lies beneath.
class ZQMaskView : public QWidget {
    Q_OBJECT
public:
    explicit ZQMaskView(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A text view that tells its owner when it gains (true) or loses (false) the keyboard focus.
class customTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit customTextView(QWidget* parent = nullptr) : QTextEdit(parent) {}
    std::function<void(customTextView*, bool)> firstResponderHandle;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The compression settings' two warnings show once a run: each counter is bumped on every
// would-be warning, which shows only when the counter was 0.
class ZQCompressSettingManager {
public:
    static ZQCompressSettingManager& shared();
    int fontCount = 0;
    int limitCount = 0;
};
