/*
 * Builds a settings sheet once and fills it from the mode, configuration and profile path that the
 * caller has set. The mode's format number decides which boxes show and what the pop-ups hold,
 * both when the window loads and when Confirm reads the choices back. A browsed profile waits in
 * m_iccSelectPath until Confirm, which updates the shared objects, passes them to sureCallback and
 * then ends the sheet. The tables of formats, levels and languages are addressed by pop-up index,
 * so their order is part of the logic.
 */
#include "convert/ZQConversionSettingWindowController.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "tabs/HBUtil.h"
#include "widgets/ZQPanelSheets.h"
#include "widgets/ZQThemeFill.h"
#include "widgets/base/ZQBaseWindow.h"

#include "platform/DocumentPrompts.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString localized(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

// The frame always gets a QGridLayout, which initContentView relies on when it casts the layout
// back with static_cast.
QFrame* box(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::NoFrame);
    auto* layout = new QGridLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(10);
    return frame;
}

}  // namespace

ZQConversionSettingWindowController::ZQConversionSettingWindowController(QObject* parent)
    : ZQNBaseWindowController(parent)
{
}

ZQConversionSettingWindowController::~ZQConversionSettingWindowController() = default;

const QStringList& ZQConversionSettingWindowController::outputIntentProfiles()
{
    // Built on the first call and shared afterwards. The pop-up lists these names in this order,
    // and buttonItemClick_Sure looks the chosen one up by the same index.
    static const QStringList profiles{
        "CoatedFOGRA27.icc",           "CoatedFOGRA39.icc",          "CoatedGRACoL2006.icc",
        "JapanColor2001Coated.icc",    "JapanColor2001Uncoated.icc", "JapanColor2002Newspaper.icc",
        "JapanColor2003WebCoated.icc", "JapanWebCoated.icc",         "UncoatedFOGRA29.icc",
        "USWebCoatedSWOP.icc",         "USWebUncoated.icc",          "WebCoatedFOGRA28.icc",
        "WebCoatedSWOP2006Grade3.icc", "WebCoatedSWOP2006Grade5.icc"};
    return profiles;
}

const QStringList& ZQConversionSettingWindowController::languages()
{
    // The names are localization keys, translated when windowDidLoad fills the pop-up. Confirm
    // stores the index, so a name inserted in the middle would shift the numbers of those after
    // it.
    static const QStringList names{
        "Unspecified", "Czech Republic", "Germany", "United Kingdom", "United States", "Spain", "Finland",
        "France", "Hungary", "Italy", "Japan", "South Korea", "Belgium", "Netherlands", "Norway",
        "Poland", "Brazil", "Portugal", "Russia", "Slovakia", "Sweden", "Turkey", "China", "Taiwan",
        "Hong Kong", "Macau"};
    return names;
}

void ZQConversionSettingWindowController::initContentView()
{
    // The widgets go into the content view when the window is a ZQBaseWindow that has one,
    // otherwise straight into the window.
    QWidget* host = window();
    if (auto* base = qobject_cast<ZQBaseWindow*>(host); base && base->contentView())
        host = base->contentView();
    host->setObjectName(QStringLiteral("ZQConversionSettingWindowController"));
    m_layout = new QVBoxLayout(host);
    m_layout->setContentsMargins(24, 20, 24, 20);
    m_layout->setSpacing(12);

    QFrame* formatBox = box(host);
    formatLabel = new QLabel(formatBox);
    formatPopUpButton = new QComboBox(formatBox);
    auto* formatGrid = static_cast<QGridLayout*>(formatBox->layout());
    formatGrid->addWidget(formatLabel, 0, 0);
    formatGrid->addWidget(formatPopUpButton, 0, 1);

    iccButtonBox = box(host);
    // Parented to the host and not to either box, so the label stays visible when windowDidLoad
    // hides one of the two boxes beside it.
    iccLabel = new QLabel(host);
    iccPopUpButton = new QComboBox(iccButtonBox);
    static_cast<QGridLayout*>(iccButtonBox->layout())->addWidget(iccPopUpButton, 0, 0);
    iccTextFieldBox = box(host);
    iccPathTextField = new QLineEdit(iccTextFieldBox);
    // The path is shown but not typed; it changes through code, as when a file is chosen with
    // Browse.
    iccPathTextField->setReadOnly(true);
    iccPathTextField->setFocusPolicy(Qt::NoFocus);
    iccBrowseButton = new QPushButton(iccTextFieldBox);
    auto* pathGrid = static_cast<QGridLayout*>(iccTextFieldBox->layout());
    pathGrid->addWidget(iccPathTextField, 0, 0);
    pathGrid->addWidget(iccBrowseButton, 0, 1);
    // Both boxes share one row with equal stretch. For formats 1 to 4 windowDidLoad shows exactly
    // one of them, and that one takes the width.
    auto* iccRow = new QHBoxLayout;
    iccRow->addWidget(iccLabel);
    iccRow->addWidget(iccButtonBox, 1);
    iccRow->addWidget(iccTextFieldBox, 1);

    uaConfigeBox = box(host);
    languageLabel = new QLabel(uaConfigeBox);
    languagePopUpButton = new QComboBox(uaConfigeBox);
    titleLabel = new QLabel(uaConfigeBox);
    titleTextField = new QLineEdit(uaConfigeBox);
    auto* uaGrid = static_cast<QGridLayout*>(uaConfigeBox->layout());
    uaGrid->setVerticalSpacing(12);
    uaGrid->addWidget(languageLabel, 0, 0);
    uaGrid->addWidget(languagePopUpButton, 0, 1);
    uaGrid->addWidget(titleLabel, 1, 0);
    uaGrid->addWidget(titleTextField, 1, 1);

    cancelButton = new QPushButton(host);
    sureButton = new QPushButton(host);
    sureButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(sureButton);

    m_layout->addWidget(formatBox);
    m_layout->addLayout(iccRow);
    m_layout->addWidget(uaConfigeBox);
    m_layout->addStretch();
    m_layout->addLayout(buttons);
    host->setMinimumWidth(460);

    connect(sureButton, &QPushButton::clicked, this, &ZQConversionSettingWindowController::buttonItemClick_Sure);
    connect(cancelButton, &QPushButton::clicked, this, &ZQConversionSettingWindowController::buttonItemClick_Cancel);
    connect(iccBrowseButton, &QPushButton::clicked, this, &ZQConversionSettingWindowController::buttonItemClick_IccBrowse);
    connect(titleTextField, &QLineEdit::textChanged, this, &ZQConversionSettingWindowController::controlTextDidChange);
}

void ZQConversionSettingWindowController::windowDidLoad()
{
    // The code below uses the widgets without testing them, so initContentView must have run by
    // the time this point is passed.
    ZQNBaseWindowController::windowDidLoad();
    fillWithThemeColor(window(), QStringLiteral("colorBg/popup"));
    window()->setWindowTitle(localized("PDF Standard"));
    formatLabel->setText(localized("PDF Standard"));
    iccLabel->setText(localized("ICC Profile"));
    languageLabel->setText(localized("Document Language"));
    titleLabel->setText(localized("Document Title"));
    iccBrowseButton->setText(localized("Browse"));
    cancelButton->setText(localized("Cancel"));
    sureButton->setText(localized("Confirm"));
    iccPathTextField->setPlaceholderText(localized("Select a file"));

    // Cleared first, so that loading again does not list the languages twice.
    languagePopUpButton->clear();
    for (const QString& language : languages())
        languagePopUpButton->addItem(appLocalizedString(language));
    // The placeholder set above appears only if the field is empty, that is, when iccPath holds an
    // empty string; with no iccPath the default text is shown instead.
    iccPathTextField->setText(iccPath ? *iccPath : localized("Default File"));

    formatPopUpButton->clear();
    // Without a mode the format counts as 0: no box is switched and the format pop-up stays empty.
    const int64_t format = standardMode ? standardMode->format() : 0;
    if (format >= 1 && format <= 4) {
        // Format 4 gives 180 and a bottom margin of 20; formats 1 to 3 give 60 and a margin of 12.
        bottomConst = format == 4 ? 180 : 60;
        // Format 2 picks from the list of bundled profiles; the other formats show the path field
        // with Browse.
        iccTextFieldBox->setVisible(format != 2);
        iccButtonBox->setVisible(format == 2);
        uaConfigeBox->setVisible(format == 4);
        m_layout->setContentsMargins(24, 20, 24, bottomConst == 180 ? 20 : 12);
    }
    if (format == 1) {
        // These items must keep the order of the levels table in buttonItemClick_Sure, which turns
        // the index back into typenum and partType.
        formatPopUpButton->addItems({"PDF/A-1a", "PDF/A-1b", "PDF/A-2a", "PDF/A-2b", "PDF/A-2u"});
        const int64_t part = standardMode->partType();
        // Typenum 1 with partType 2 selects index 1, "PDF/A-1b"; typenum 2 with partType 3 selects
        // index 4, "PDF/A-2u". Another typenum selects nothing, and Confirm then leaves the level
        // as it was.
        if (standardMode->typenum() == 1)
            formatPopUpButton->setCurrentIndex(part == 2 ? 1 : 0);
        else if (standardMode->typenum() == 2)
            formatPopUpButton->setCurrentIndex(part == 1 ? 2 : part == 2 ? 3 : 4);
        else
            formatPopUpButton->setCurrentIndex(-1);
    } else if (format == 2) {
        formatPopUpButton->addItem(QStringLiteral("PDF/X-4"));
        iccPopUpButton->clear();
        iccPopUpButton->addItems(outputIntentProfiles());
        iccPopUpButton->setCurrentIndex(0);
    } else if (format == 3) {
        formatPopUpButton->addItem(QStringLiteral("PDF/E-1"));
    } else if (format == 4) {
        formatPopUpButton->addItem(QStringLiteral("PDF/UA-1"));
        // Index 4 is "United States" in languages().
        languagePopUpButton->setCurrentIndex(4);
    }
    titleTextField->setText(config ? config->title() : QString());
    // Called explicitly because QLineEdit emits textChanged only when the text differs: an empty
    // title set into an empty field would otherwise leave Confirm enabled.
    updateSureButton();
}

void ZQConversionSettingWindowController::updateSureButton()
{
    // Only format 4 requires a title; for the others the button is left as it is. A title of
    // spaces counts as filled in.
    if (standardMode && standardMode->format() == 4)
        sureButton->setEnabled(!titleTextField->text().isEmpty());
}

void ZQConversionSettingWindowController::controlTextDidChange()
{
    updateSureButton();
}

void ZQConversionSettingWindowController::buttonItemClick_IccBrowse()
{
    // The panel answers later, possibly after this controller is gone; the QPointer is then null
    // and the answer is dropped.
    QPointer<ZQConversionSettingWindowController> self = this;
    ZQPanelSheets::showOpenPanel(
        window(),
        [](orlo::FilePanelRequest& request) {
            request.allowedExtensions = {QStringLiteral("icc")};
            request.allowsMultipleSelection = false;
        },
        [self](int response, const std::optional<QStringList>& paths) {
            if (self && response == ZQPanelSheets::kResponseOK && paths && !paths->isEmpty())
                self->iccFileChosen(paths->first());
        });
}

void ZQConversionSettingWindowController::iccFileChosen(const QString& path)
{
    iccPathTextField->setText(path);
    // Held apart from iccPath, so a file browsed for and then cancelled does not reach the
    // caller's value.
    m_iccSelectPath = path;
}

void ZQConversionSettingWindowController::buttonItemClick_Sure()
{
    const int64_t format = standardMode ? standardMode->format() : 0;
    if (format == 1) {
        // Pairs of typenum and partType in pop-up order: index 3, "PDF/A-2b", gives {2, 2}. The
        // bounds test below also skips the -1 of an empty selection.
        static const std::pair<int64_t, int64_t> levels[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}};
        const int index = formatPopUpButton->currentIndex();
        if (index >= 0 && index < 5) {
            standardMode->setPartType(levels[index].second);
            standardMode->setTypenum(levels[index].first);
        }
        iccPath = m_iccSelectPath;
    } else if (format == 2) {
        const int index = iccPopUpButton->currentIndex();
        if (index >= 0 && index < outputIntentProfiles().size()) {
            QString name = outputIntentProfiles().at(index);
            // Drops the four characters of ".icc", since pathForResource takes name and extension
            // apart: "USWebUncoated.icc" becomes "USWebUncoated". Each entry of the list must
            // therefore end in ".icc".
            name.chop(4);
            // A profile that is not found gives an empty path, not an absent one.
            iccPath = HBUtil::pathForResource(name, QStringLiteral("icc")).value_or(QString());
        }
    } else {
        iccPath = m_iccSelectPath;
    }
    if (format == 4 && config) {
        config->setLauguage(languagePopUpButton->currentIndex());
        config->setTitle(titleTextField->text());
    }
    // Runs while the sheet is still up, after the mode, the configuration and iccPath have their
    // final values.
    if (sureCallback)
        sureCallback(standardMode, config, iccPath);
    endOwnSheet();
}

void ZQConversionSettingWindowController::buttonItemClick_Cancel()
{
    endOwnSheet();
}
