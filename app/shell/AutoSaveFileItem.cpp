/*
 * Shows one autosaved copy as a row and ties its check box to the manager's ticked list.
 * setFilePath fills the row from a path and reads the tick from that list; a click goes the other
 * way, changes the list, tells the owner through stateHandle and fills the row again. The list,
 * not the check box, holds the lasting state.
 */
#include "shell/AutoSaveFileItem.h"

#include "shell/AutoSaveManager.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

// The fill uses the palette's Window colour, which is what setLineColor changes. Only the
// thickness is fixed, so the layout sets the length.
QWidget* AutoSaveFileItem::lineView(QWidget* parent, Qt::Orientation orientation)
{
    auto* line = new QWidget(parent);
    line->setAutoFillBackground(true);
    if (orientation == Qt::Vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

AutoSaveFileItem::AutoSaveFileItem(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kRowHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    contendView = new QWidget(this);
    auto* row = new QHBoxLayout(contendView);
    row->setContentsMargins(8, 0, 8, 0);
    checkBtn = new QCheckBox(contendView);
    checkBtn->setObjectName(QStringLiteral("checkBtn"));
    pathLbl = new QLabel(contendView);
    pathLbl->setObjectName(QStringLiteral("pathLbl"));
    dateLbl = new QLabel(contendView);
    dateLbl->setObjectName(QStringLiteral("dateLbl"));
    dateLbl->setFixedWidth(kDateWidth);
    headerLineView1 = lineView(contendView, Qt::Vertical);
    headerLineView2 = lineView(contendView, Qt::Vertical);
    row->addWidget(checkBtn);
    row->addWidget(headerLineView1);
    row->addWidget(pathLbl, 1);
    row->addWidget(headerLineView2);
    row->addWidget(dateLbl);
    outer->addWidget(contendView, 1);
    headerLineView3 = lineView(this, Qt::Horizontal);
    outer->addWidget(headerLineView3);
    // setChecked does not emit clicked, so filling the row does not run the action.
    connect(checkBtn, &QCheckBox::clicked, this, [this] { checkBtnAction(); });
}

void AutoSaveFileItem::setFilePath(const QString& path)
{
    m_filePath = path;
    const QFileInfo file(path);
    pathLbl->setText(file.fileName());
    pathLbl->setToolTip(file.fileName());
    // A copy that is gone from disk shows an empty date.
    const QDateTime modified = file.exists() ? file.lastModified() : QDateTime();
    dateLbl->setText(modified.isValid() ? modified.toString(QStringLiteral("yyyy/MM/dd HH:mm")) : QString());
    const QSignalBlocker quiet(checkBtn);
    checkBtn->setChecked(AutoSaveManager::manager().opendPaths().contains(path));
}

void AutoSaveFileItem::setLineColor(const QColor& color)
{
    for (QWidget* line : {headerLineView1.data(), headerLineView2.data(), headerLineView3.data()}) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, color);
        line->setPalette(palette);
    }
}

void AutoSaveFileItem::checkBtnAction()
{
    QStringList& ticked = AutoSaveManager::manager().opendPaths();
    // The list holds a path once, however often it is ticked here.
    if (checkBtn->isChecked() && !ticked.contains(m_filePath))
        ticked.append(m_filePath);
    else if (!checkBtn->isChecked())
        ticked.removeAll(m_filePath);
    if (stateHandle)
        stateHandle();
    // Reads the tick back from the list, after stateHandle has had the chance to change it.
    setFilePath(m_filePath);
}
