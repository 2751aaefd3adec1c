#pragma once

#include "theme/ComponentTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <optional>

class QFormLayout;

// One screen of the component gallery: a stage on the left where the live components sit at
// the size their resolved records give them, and a column of switches on the right. The screen
// is built the first time it is asked for; from then on it keeps its switches and records.
class GalleryScreen : public QWidget {
    Q_OBJECT
public:
    explicit GalleryScreen(QWidget* parent = nullptr);

    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_loaded; }
    // Rebuilds the screen's components from its switches.
    virtual void reloadComponent() {}

protected:
    virtual void viewDidLoad() = 0;

    QComboBox* addCombo(const QString& title, const QStringList& items);
    QCheckBox* addCheck(const QString& title);
    QLineEdit* addField(const QString& title, const QString& text = QString());
    // Puts a component on the stage with its top-left corner there.
    template <typename View>
    View* placeOnStage(View* view, QPoint at)
    {
        view->setParent(m_stage);
        view->move(at);
        view->show();
        return view;
    }
    QWidget* stage() const { return m_stage; }
    // Prints a text-notification handler's name on standard output.
    static void printHandler(const char* name);
    // Ends any text editing when the background is clicked.
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* m_stage = nullptr;
    QFormLayout* m_switches = nullptr;
    bool m_loaded = false;
};

// A switch is on only when checked: the partly checked state counts as off.
inline bool isOn(const QCheckBox* box) { return box->checkState() == Qt::Checked; }
// The size boxes of most screens: index 1 is small, everything else medium.
inline ComponentSize smallOrMedium(int index) { return index == 1 ? ComponentSize::s : ComponentSize::m; }
// The library's sample image.
std::optional<QImage> gallerySampleImage();
// Gives a component the fixed size its resolved record names.
void fixSize(QWidget* view, qreal width, qreal height);
