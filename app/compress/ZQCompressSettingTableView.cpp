/*
 * Builds the column of custom-settings panels from a fixed table of rows and ties each panel to
 * one shared model. reloadData does the work: it drops the old cells, then creates, fills and
 * hooks up a new one per row. An edit in a panel travels through its actionBlock to
 * valueChangeAction, and a width reported by the images panel travels through frameChangeAction.
 * Changing the model means rebuilding, because each cell was handed the model when it was made.
 */
#include "compress/ZQCompressSettingTableView.h"

#include "compress/ZQCompressDiscardPanelTableCellView.h"
#include "compress/ZQCompressFontsPanelTableCellView.h"
#include "compress/ZQCompressImagesPanelTableCellView.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The title and content are untranslated keys; height is the cell's minimum, not a fixed size.
struct Row {
    ZQCompressSettingPanelType type;
    const char* title;
    int height;
    QStringList content;
};

const QList<Row>& rows()
{
    static const QList<Row> table = {
        {ZQCompressSettingPanelType::images, "Image Panel", 144, {}},
        {ZQCompressSettingPanelType::fonts, "Fonts Panel", 88, {QStringLiteral("Unembed Any Font")}},
        {ZQCompressSettingPanelType::discardObject, "Discard Objects Panel", 216,
         {QStringLiteral("Discard all form submission, import and reset actions"),
          QStringLiteral("Discard all JavaScript actions"), QStringLiteral("Discard embedded page thumbnails"),
          QStringLiteral("Discard document tags"), QStringLiteral("Discard bookmarks")}},
        {ZQCompressSettingPanelType::discardUserData, "Discard User Data Panel", 216,
         {QStringLiteral("Discard all comments, forms and multimedia"),
          QStringLiteral("Discard document information and metadata"), QStringLiteral("Discard all object data"),
          QStringLiteral("Discard file attachments"),
          QStringLiteral("Discard hidden layer content and flatten visible layers")}},
        {ZQCompressSettingPanelType::discardOtherData, "Discard Other Data", 118,
         {QStringLiteral("Discard invalid bookmarks"), QStringLiteral("Discard invalid links")}},
    };
    return table;
}
}  // namespace

ZQCompressSettingTableView::ZQCompressSettingTableView(QWidget* parent)
    : QWidget(parent), m_model(std::make_shared<ZQCompressSettingModel>(ZQCompressModelsType::custom))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setWidgetResizable(true);
    // With no horizontal bar, a row wider than the view could not be scrolled to; the width report
    // in reloadData lets the owner widen instead.
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    // Has no parent yet because setWidget takes ownership. Its layout is installed first, as
    // QScrollArea expects.
    m_column = new QWidget;
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollView->setWidget(m_column);
    layout->addWidget(m_scrollView);
    reloadData();
}

void ZQCompressSettingTableView::setModel(const std::shared_ptr<ZQCompressSettingModel>& model)
{
    m_model = model;
    reloadData();
}

void ZQCompressSettingTableView::reloadData()
{
    m_datas.clear();
    // Deletes the cells at once, which also takes them out of the layout. So reloadData must not
    // be called from inside a cell's own callback.
    qDeleteAll(m_cells);
    m_cells.clear();
    QPointer<ZQCompressSettingTableView> self = this;
    for (const Row& row : rows()) {
        ZQCompressSettingCellModel data;
        data.type = row.type;
        // Translated here, so titles follow a language change only after a rebuild.
        data.title = appLocalizedString(QString::fromLatin1(row.title));
        data.heightOfRow = row.height;
        data.content = row.content;
        m_datas.append(data);

        ZQBaseCompressTableCellView* cell = nullptr;
        if (row.type == ZQCompressSettingPanelType::images) {
            auto* images = new ZQCompressImagesPanelTableCellView(m_column);
            // Hooked up before the cell is filled, so a width reported during filling is not lost.
            images->frameChangeAction = [self](int width) {
                // The maximum starts at 500, only grows, and survives rebuilds: after 520 is
                // passed on, 510 or another 520 is ignored.
                if (!self || width <= self->m_maxCellWidth)
                    return;
                self->m_maxCellWidth = width;
                if (self->frameChangeAction)
                    self->frameChangeAction(width);
            };
            cell = images;
        } else if (row.type == ZQCompressSettingPanelType::fonts) {
            cell = new ZQCompressFontsPanelTableCellView(m_column);
        } else {
            cell = new ZQCompressDiscardPanelTableCellView(m_column);
        }
        cell->setMinimumHeight(row.height);
        cell->setModel(data);
        cell->setData(m_model);
        // Set after the model and data, so filling the cell is not reported as an edit. The owner
        // receives the table's current model, not the callback's argument.
        cell->actionBlock = [self](ZQBaseCompressTableCellView*, ZQCompressSettingModel*) {
            if (self && self->valueChangeAction)
                self->valueChangeAction(self, self->m_model.get());
        };
        m_columnLayout->addWidget(cell);
        m_cells.append(cell);
    }
}
