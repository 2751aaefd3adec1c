#pragma once

#include "controls/ComponentButton.h"
#include "menus/ComponentGroup.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TPDFAnnotation;
class TPDFListView;
class CSTextPropertyView;
class CSImagePropertyView;

// The element kinds of the custom stamp editor; the raw value crosses to the canvas as decimal
// text.
enum class CSToolbarType : int64_t { none = 0, arrow = 1, text = 2, date = 3, people = 4, image = 5, stamp = 6 };

// The editor's answers to the top toolbar's commands.
class CSTopToolbarDelegate {
public:
    virtual ~CSTopToolbarDelegate() = default;
    virtual void topToolbarCropBorder() = 0;
    virtual void topToolbarDelete() = 0;
    virtual void topToolbarClear() = 0;
};

// Zoom of the canvas, fit, clear, delete, crop border and the canvas colour.
class CustomStampTopToolbar : public QWidget, public ComponentGroupDelegate {
    Q_OBJECT
public:
    explicit CustomStampTopToolbar(QWidget* parent = nullptr);
    ~CustomStampTopToolbar() override;

    ComponentButton* zoomOutButton = nullptr;
    ComponentButton* selectZoom = nullptr;
    ComponentButton* zoomInButton = nullptr;
    ComponentButton* fitWidthButton = nullptr;
    ComponentButton* clearButton = nullptr;
    ComponentButton* deleteButton = nullptr;
    ComponentButton* cropWhiteButton = nullptr;
    ComponentButton* colorSelect = nullptr;
    QPointer<ComponentGroup> zoomGroup;
    QPointer<TPDFListView> pdfView;
    std::shared_ptr<TPDFAnnotation> currentAnnotation;
    bool updateColorEnable = true;
    CSTopToolbarDelegate* delegate = nullptr;
    // The canvas was given a new scale by this toolbar (the owner refreshes the zoom text).
    std::function<void()> scaleDidChange;

    // The text the zoom control shows, "100%" at scale 1.
    QString zoomText() const { return m_zoomText; }
    QColor swatchColor() const { return m_swatchColor; }

    void updateTextsAndColors();
    void reloadData();
    void reloadZoomValue();
    // A zoom preset by its identifier (the shared zoom menu's); an unknown one changes nothing.
    void chooseZoomPreset(const QString& identifier);
    void zoomIn();
    void zoomOut();
    // The scale a zoom step gives from the zoom text's value (percent / 100).
    static double zoomInScale(float value);
    static double zoomOutScale(float value);
    // A colour reported by the colour panel: applied unless one was applied in the last 0.1 s.
    void colorPanelDidChoose(const QColor& color);
    void updateColorFinish();

    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buttonAction(ComponentButton* button);
    void showZoomMenu();
    void scaleChanged();

    QString m_zoomText = QStringLiteral("100%");
    QColor m_swatchColor = Qt::black;
    QTimer* m_colorThrottle = nullptr;
};

// The element kinds, with the menus of date formats and user-information items.
class CustomStampLeftToolbar : public QWidget, public ComponentGroupDelegate {
    Q_OBJECT
public:
    explicit CustomStampLeftToolbar(QWidget* parent = nullptr);
    ~CustomStampLeftToolbar() override;

    std::array<ComponentButton*, 6> items{};
    CSToolbarType originalType = CSToolbarType::none;
    CSToolbarType toolbarType = CSToolbarType::arrow;
    std::function<void(CustomStampLeftToolbar*, CSToolbarType, const QString&)> clickHandle;
    std::shared_ptr<ComponentMenuitemProperty> lastDateItem;
    std::shared_ptr<ComponentMenuitemProperty> lastIDItem;
    QPointer<ComponentGroup> dateGroup;
    QPointer<ComponentGroup> idGroup;

    static const QStringList& dateFormats();
    static const QStringList& userInformationKeys();
    const MenuItems& dateItems() const { return m_dateItems; }
    const MenuItems& idItems() const { return m_idItems; }
    // The value a user-information item inserts (table order); an empty value is one space.
    static QString userInformationValue(int index, const QString& fallback);

    void updateTextsAndColors();
    void reloadData();
    // The item of the kind (1 arrow … 6 stamp) clicked.
    void sidebarItemClicked(CSToolbarType kind);

    void componentGroupDidShow(ComponentGroup* group) override;
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentGroupDidDismiss(ComponentGroup* group) override;

private:
    void showMenu(ComponentGroup* group, ComponentButton* item);

    MenuItems m_dateItems;
    MenuItems m_idItems;
};

// The right pane: an empty state, or the property view of the selected element.
class CustomStampRightToolbar : public QWidget {
    Q_OBJECT
public:
    explicit CustomStampRightToolbar(QWidget* parent = nullptr);

    QLabel* titleLabel = nullptr;
    QLabel* emptyInfoView = nullptr;
    QScrollArea* infoScrollView = nullptr;
    CSTextPropertyView* textPropertyView = nullptr;
    CSImagePropertyView* imagePropertyView = nullptr;
    QPointer<TPDFListView> pdfView;
    std::shared_ptr<TPDFAnnotation> _currentAnnotation;

    void updateTextsAndColors();
    void reloadData();
};
