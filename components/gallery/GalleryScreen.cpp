/*
 * Builds the frame shared by the gallery screens on first request: a stage that takes the spare
 * width and a fixed column of switches. The frame is finished before viewDidLoad runs, because the
 * helpers used there add to it. Subclasses connect the returned switches themselves.
 */
#include "GalleryScreen.h"

#include "theme/ComponentLibrary.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <cstdio>

GalleryScreen::GalleryScreen(QWidget* parent) : QWidget(parent) {}

void GalleryScreen::loadViewIfNeeded()
{
    if (m_loaded)
        return;
    // Set before viewDidLoad, so a nested call returns at once instead of building twice.
    m_loaded = true;
    auto* row = new QHBoxLayout(this);
    m_stage = new QWidget(this);
    m_stage->setMinimumSize(520, 520);
    row->addWidget(m_stage, 1);
    auto* column = new QWidget(this);
    column->setFixedWidth(260);
    m_switches = new QFormLayout(column);
    row->addWidget(column, 0, Qt::AlignTop);
    viewDidLoad();
}

QComboBox* GalleryScreen::addCombo(const QString& title, const QStringList& items)
{
    auto* box = new QComboBox;
    box->addItems(items);
    // Filling an empty box selects its first item; this undoes that, so the screen chooses the
    // start.
    box->setCurrentIndex(-1);
    m_switches->addRow(title, box);
    return box;
}

QCheckBox* GalleryScreen::addCheck(const QString& title)
{
    auto* box = new QCheckBox(title);
    m_switches->addRow(box);
    return box;
}

QLineEdit* GalleryScreen::addField(const QString& title, const QString& text)
{
    auto* field = new QLineEdit(text);
    m_switches->addRow(title, field);
    return field;
}

void GalleryScreen::printHandler(const char* name)
{
    std::fprintf(stdout, "%s\n", name);
    std::fflush(stdout);
}

void GalleryScreen::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Losing focus makes a line edit emit editingFinished, which runs the screen's end-of-edit
    // handler.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

std::optional<QImage> gallerySampleImage() { return ComponentLibrary::shared()->image(QStringLiteral("test")); }

void fixSize(QWidget* view, qreal width, qreal height) { view->setFixedSize(qRound(width), qRound(height)); }
