/*
 * Presents the empty state of a new signing request and turns a button press, a click on the
 * background or a drop into lists of PDF paths for the host. Both click routes run through
 * openPanel and hand over the whole selection in one call, while a drop makes one call per file.
 * The drop route checks its data with droppedPDFs twice, on entry and on release. The view stores
 * no paths, so a choice made without addFilesAction set goes nowhere.
 */
#include "esign/create/ZQSignAddFilesView.h"

#include "esign/ZQSignTaskImages.h"
#include "shell/AppLocalizedString.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

namespace {

ZQSignOpenPanel::Chooser& chooser()
{
    // Starts as an empty function, which chooseFiles takes as the sign to show the file dialog.
    static ZQSignOpenPanel::Chooser current;
    return current;
}

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

}  // namespace

QStringList ZQSignOpenPanel::chooseFiles(QWidget* parent)
{
    if (chooser())
        return chooser()(parent);
    return QFileDialog::getOpenFileNames(parent, QString(), QString(), QStringLiteral("PDF (*.pdf *.PDF)"));
}

// Setting an empty function brings the file dialog back.
void ZQSignOpenPanel::setChooser(Chooser value) { chooser() = std::move(value); }

ZQSignAddFilesView::ZQSignAddFilesView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQSignAddFilesView"));
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    iconLabel = new QLabel(this);
    iconLabel->setPixmap(QPixmap::fromImage(signTaskImage(QStringLiteral("signTask_file"), QSizeF(108, 108))));
    titleLabel = new QLabel(text("Add File"), this);
    subTitleLabel = new QLabel(text("Click to add file or drag the file directly here to add the file."), this);
    styleSignTaskLabel(titleLabel, "mac/body-m-medium", "colorText/1");
    styleSignTaskLabel(subTitleLabel, "mac/body-s-regular", "colorText/3");
    addFileButton = new ComponentButton(this);
    addFileButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::primary, ComponentSize::m, ComponentState::normal, false, false, false, false,
        text("Select File"), std::nullopt, true, QString()));
    fitSignTaskButton(addFileButton);
    addFileButton->setTarget(this, [this](ComponentButton*) { openPanel(); });
    for (QWidget* part : std::initializer_list<QWidget*>{iconLabel, titleLabel, subTitleLabel, addFileButton})
        layout->addWidget(part, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void ZQSignAddFilesView::openPanel()
{
    const QStringList paths = ZQSignOpenPanel::chooseFiles(window());
    // A cancelled dialog gives an empty list, and the host is not called for it.
    if (!paths.isEmpty() && addFilesAction)
        addFilesAction(this, paths);
}

void ZQSignAddFilesView::mouseReleaseEvent(QMouseEvent* event)
{
    // A click on the empty state opens the panel as the button does.
    QWidget::mouseReleaseEvent(event);
    openPanel();
}

QStringList ZQSignAddFilesView::droppedPDFs(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        // compare gives 0 for equal text, so a non-zero result means that the suffix is something
        // other than pdf, upper or lower case.
        if (!url.isLocalFile() || QFileInfo(url.toLocalFile()).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive))
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

bool ZQSignAddFilesView::dropFiles(const QMimeData* data)
{
    const QStringList paths = droppedPDFs(data);
    if (paths.isEmpty())
        return false;
    for (const QString& path : paths)
        if (addFilesAction)
            addFilesAction(this, {path});
    return true;
}

void ZQSignAddFilesView::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers no drop to a widget that leaves the drag enter event unaccepted, so unfit data
    // is turned away here already.
    if (!droppedPDFs(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ZQSignAddFilesView::dropEvent(QDropEvent* event)
{
    if (dropFiles(event->mimeData()))
        event->acceptProposedAction();
}
