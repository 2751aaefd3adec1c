// The appearances of digital signatures: the default one made for an empty list, entries kept
// and replaced by tag, pictures in PNG files beside the list, the record of the one used last,
// and the customisation's checks, with a designed appearance signed into a field.

#include "signatures/digitalid/DSignatureApperanceManager.h"
#include "signatures/digitalid/DSignatureConfigWindowController.h"
#include "signatures/digitalid/DSignatureConstants.h"

#include "shell/PropertyList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace digitalidappearancetest {

class DigitalIdAppearanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(DSignatureConstants::kDSignatureFolderPath()).removeRecursively();
        DSignatureApperanceManager::manager().signatures.clear();
    }
};

TEST_F(DigitalIdAppearanceTest, AnEmptyListGetsTheStandardAppearanceAndEntriesRoundTrip)
{
    using namespace DSignatureConstants;
    auto& store = DSignatureApperanceManager::manager();
    const auto first = store.loadAllAppearances();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0]->appearanceName, QStringLiteral("Standard Text"));
    EXPECT_EQ(first[0]->drawType, CDSignatureCustomType::text);
    ASSERT_EQ(first[0]->signatureConfig.contents.size(), 2);
    EXPECT_EQ(first[0]->signatureConfig.contents[0].key, NAME_KEY());
    EXPECT_EQ(first[0]->signatureConfig.contents[1].key, DATE_KEY());

    auto mine = std::make_shared<DSignatureAppearanceData>();
    mine->tag = DSignatureApperanceManager::tagString();
    mine->appearanceName = "Mine";
    mine->drawType = CDSignatureCustomType::image;
    mine->signatureConfig.isDrawKey = true;
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    mine->signatureConfig.image = picture;
    // Stored in any order, read back in the fixed one.
    mine->signatureConfig.contents = {{LOCATION_KEY(), "Berlin"}, {REASON_KEY(), "Approved"}, {NAME_KEY(), "A"}};
    ASSERT_TRUE(store.addAppearance(mine));
    EXPECT_EQ(QDir(kDSignatureFolderPath()).entryList({"*.png"}, QDir::Files).size(), 1);

    const auto again = store.loadAllAppearances();
    ASSERT_EQ(again.size(), 2);
    const auto read = again[0]->tag == mine->tag ? again[0] : again[1];
    EXPECT_EQ(read->appearanceName, QStringLiteral("Mine"));
    EXPECT_EQ(read->drawType, CDSignatureCustomType::image);
    EXPECT_TRUE(read->signatureConfig.isDrawKey);
    EXPECT_EQ(read->signatureConfig.image.size(), QSize(40, 20));
    QStringList keys;
    for (const auto& item : read->signatureConfig.contents)
        keys.append(item.key);
    EXPECT_EQ(keys, (QStringList{NAME_KEY(), REASON_KEY(), LOCATION_KEY()}));

    // The same tag replaces the entry.
    mine->appearanceName = "Renamed";
    ASSERT_TRUE(store.addAppearance(mine));
    EXPECT_EQ(store.loadAllAppearances().size(), 2);
    QFile list(kDSignaturePlistPath());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QVariantMap root = readPropertyList(list.readAll()).value_or(QVariant()).toMap();
    EXPECT_EQ(root.value(mine->tag).toMap().value("DSignatureOfAppearanceKey"), QVariant("Renamed"));

    ASSERT_TRUE(store.removeAppearance(mine));
    EXPECT_EQ(store.loadAllAppearances().size(), 1);

    // The record of the one used last.
    store.saveLastAppearance(mine);
    EXPECT_EQ(store.lastAppearance()->tag, mine->tag);
    EXPECT_EQ(store.lastAppearance()->appearanceName, QStringLiteral("Renamed"));
}

TEST_F(DigitalIdAppearanceTest, CustomisationRefusesAnEmptyOrTakenNameAndSavesIntoTheSignStep)
{
    DSignatureConfigWindowController wizard;
    wizard.window();
    DSignatureApperanceManager::manager().loadAllAppearances();
    wizard.setViewType(DSignatureViewType::certifyDetail);
    auto* sign = wizard.certifyDetailVC.data();
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->appearancePopup->count(), 1);
    EXPECT_FALSE(sign->editAppearanceButton->isEnabled()) << "the standard appearance stays as it is";
    EXPECT_FALSE(sign->deleteAppearanceButton->isEnabled());
    sign->addAppearanceButton->click();
    ASSERT_EQ(wizard.viewType(), DSignatureViewType::certificateCustom);
    auto* custom = wizard.certificateCustomVC;
    EXPECT_EQ(wizard.window()->height(), 772);

    const struct {
        const char* name;
        const char* message;
    } refused[] = {{"", "Please enter a name"}, {"Standard Text", "The name already exists"}};
    for (const auto& r : refused) {
        custom->nameTextField->setText(r.name);
        EXPECT_FALSE(custom->saveAction()) << r.name;
        EXPECT_EQ(custom->errorLabel->text(), QString::fromLatin1(r.message));
        EXPECT_EQ(wizard.viewType(), DSignatureViewType::certificateCustom);
    }
    custom->nameTextField->setText("Plain lines");
    custom->typePopup->setCurrentIndex(custom->typePopup->findData(int(CDSignatureCustomType::none)));
    for (auto* check : custom->lineChecks)
        check->setChecked(check->text() == DSignatureConstants::DATE_KEY() || check->text() == DSignatureConstants::REASON_KEY());
    custom->reasonTextField->setText("Reviewed");
    EXPECT_FALSE(custom->drawImageView->pixmap().isNull());
    ASSERT_TRUE(custom->saveAction());

    // Back on a fresh sign step, with the new appearance chosen and recorded as the last one.
    ASSERT_EQ(wizard.viewType(), DSignatureViewType::certifyDetail);
    sign = wizard.certifyDetailVC.data();
    EXPECT_EQ(sign->appearancePopup->count(), 2);
    EXPECT_EQ(sign->appearancePopup->currentText(), QStringLiteral("Plain lines"));
    EXPECT_TRUE(sign->editAppearanceButton->isEnabled());
    EXPECT_TRUE(sign->config.isDrawOnlyContent);
    ASSERT_EQ(sign->config.contents.size(), 2);
    EXPECT_EQ(sign->config.contents[1].value, QStringLiteral("Reviewed"));
    EXPECT_EQ(DSignatureApperanceManager::manager().lastAppearance()->appearanceName, QStringLiteral("Plain lines"));

    // Editing keeps the tag; deleting goes back to the standard one.
    sign->editAppearanceButton->click();
    ASSERT_EQ(wizard.viewType(), DSignatureViewType::certificateCustom);
    EXPECT_EQ(custom->nameTextField->text(), QStringLiteral("Plain lines"));
    custom->cancelButton->click();
    ASSERT_EQ(wizard.viewType(), DSignatureViewType::certifyDetail);
    wizard.certifyDetailVC->deleteAppearanceButton->click();
    EXPECT_EQ(wizard.certifyDetailVC->appearancePopup->count(), 1);
}

}  // namespace digitalidappearancetest
