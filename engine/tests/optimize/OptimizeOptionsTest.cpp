/*
 * Pins down the optimizer's settings: the defaults and copying of the OPT_OPTIMIZE record, the
 * adjustments IMAGE_OPT makes, and how Optimize turns a flag word into switches. Most cases build
 * Optimize on a null document, which is enough for settings; only the object marks need a real
 * file. expectImageOpt compares all five fields of an image setting and is shared by both groups
 * of tests.
 */
#include "OptimizeFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/optimize/OPT_OPTIMIZE.h"
#include "core/optimize/Optimize.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>

using namespace orlo::test;

namespace {

void expectImageOpt(const IMAGE_OPT& o, unsigned above, unsigned target, unsigned type, unsigned quality, unsigned tile)
{
    EXPECT_EQ(o.above_ppi, above);
    EXPECT_EQ(o.target_ppi, target);
    EXPECT_EQ(o.compress_type, type);
    EXPECT_EQ(o.quality, quality);
    EXPECT_EQ(o.tile_size, tile);
}

}  // namespace

TEST(OptimizeOptions, DefaultsOfTheRecord)
{
    OPT_OPTIMIZE options;
    EXPECT_EQ(options.Getflag(), 0x0A7A00FFu);
    EXPECT_FLOAT_EQ(options.GetQuality(), 40.0f);
    EXPECT_EQ(options.progress, nullptr);
    EXPECT_FALSE(options.canceled.load());
    EXPECT_EQ(options.special_attrs, nullptr);
    expectImageOpt(options.GetColImageOpt(), 225, 150, 1, 40, 256);
    expectImageOpt(options.GetGraImageOpt(), 225, 150, 1, 40, 256);
    // The 1-bit images have their own defaults, with higher resolutions and another compression
    // type than colour and grey.
    expectImageOpt(options.GetMonImageOpt(), 450, 300, 3, 40, 256);
}

TEST(OptimizeOptions, ThresholdBelowTheTargetMovesAboveIt)
{
    // A threshold of 100 under a target of 150 is raised to 250. An equal threshold, as in the
    // next line, is not below the target and stays.
    expectImageOpt(IMAGE_OPT(100, 150, 1, 40, 256), 250, 150, 1, 40, 256);
    expectImageOpt(IMAGE_OPT(150, 150, 2, 60, 128), 150, 150, 2, 60, 128);
}

TEST(OptimizeOptions, QualityIsTruncatedIntoTheImageSettings)
{
    OPT_OPTIMIZE options;
    // The record keeps the fraction while the image settings get whole numbers; rounding would
    // give 41 here.
    options.SetQuality(40.7f);
    EXPECT_FLOAT_EQ(options.GetQuality(), 40.7f);
    EXPECT_EQ(options.col_image_opt.quality, 40u);
    EXPECT_EQ(options.gra_image_opt.quality, 40u);
    EXPECT_EQ(options.mon_image_opt.quality, 40u);

    Optimize optimize(nullptr);
    // Optimize also accepts a negative value and drops its sign: -40.7 becomes 40 in all three
    // settings.
    EXPECT_TRUE(optimize.SetImageQuality(-40.7f));
    EXPECT_EQ(optimize.col_image_opt.quality, 40u);
    EXPECT_EQ(optimize.gra_image_opt.quality, 40u);
    EXPECT_EQ(optimize.mon_image_opt.quality, 40u);
}

TEST(OptimizeOptions, CopiesTakeEveryField)
{
    // Static, because the record holds only a pointer to the table, and the copies are expected to
    // share that same pointer.
    static const char* keys[] = {"Foo"};
    static const OPT_SPECIAL_ATTR attrs[] = {{"Annot", keys, 1}};
    OPT_OPTIMIZE a;
    a.progress = [](int) { return 0; };
    // The flag is an atomic, which cannot be copied as a member, so both copy operations have to
    // carry its value over explicitly.
    a.canceled = true;
    a.special_attrs = attrs;
    a.special_attr_count = 1;
    // Must come before the image settings: SetQuality writes into all three of them and would
    // replace the 70, 71 and 72 given below with 55.
    a.SetQuality(55.0f);
    EXPECT_TRUE(a.Setflag(0x12345));
    // The three settings differ in their values, so a copy that mixed them up would be noticed.
    EXPECT_TRUE(a.SetColImageOpt(IMAGE_OPT(300, 200, 2, 70, 64)));
    EXPECT_TRUE(a.SetGraImageOpt(IMAGE_OPT(301, 201, 1, 71, 65)));
    EXPECT_TRUE(a.SetMonImageOpt(IMAGE_OPT(600, 400, 4, 72, 66)));

    // Construction and assignment are separate code paths, and each is checked against the same
    // values.
    OPT_OPTIMIZE copy(a);
    OPT_OPTIMIZE assigned;
    assigned = a;
    for (const OPT_OPTIMIZE* o : {&copy, &assigned}) {
        EXPECT_EQ(o->progress, a.progress);
        EXPECT_TRUE(o->canceled.load());
        EXPECT_EQ(o->special_attrs, attrs);
        EXPECT_EQ(o->special_attr_count, 1u);
        EXPECT_FLOAT_EQ(o->quality, 55.0f);
        EXPECT_EQ(o->flag, 0x12345u);
        expectImageOpt(o->col_image_opt, 300, 200, 2, 70, 64);
        expectImageOpt(o->gra_image_opt, 301, 201, 1, 71, 65);
        expectImageOpt(o->mon_image_opt, 600, 400, 4, 72, 66);
    }
    OPT_OPTIMIZE& self = assigned;
    // Assigning a record to itself must leave its values in place.
    assigned = self;
    EXPECT_EQ(assigned.flag, 0x12345u);
}

TEST(OptimizeWorkingState, SwitchesFollowTheBitsUpToThirty)
{
    Optimize fresh(nullptr);
    // A fresh Optimize does not start from the record's default flag: bits 10 and 18, for example,
    // are on here but off in 0x0A7A00FF.
    for (int bit = 0; bit <= 30; ++bit)
        EXPECT_EQ(fresh.Switch(bit), bit <= 7 || bit == 10 || bit >= 17) << bit;
    for (const IMAGE_OPT* o : {&fresh.col_image_opt, &fresh.gra_image_opt, &fresh.mon_image_opt})
        expectImageOpt(*o, 225, 150, 1, 40, 256);

    const struct {
        uint32_t flag;
        std::vector<int> on;
    } cases[] = {
        {0, {}},
        {0x80000000u, {}},  // bit 31 is not carried
        {OPT_COMPRESS_IMAGE | OPT_RM_NAMED_DESTS, {6, 30}},
        {0x0A7A00FF, {0, 1, 2, 3, 4, 5, 6, 7, 17, 19, 20, 21, 22, 25, 27}},
    };
    for (const auto& c : cases) {
        // A new object for each case, so no switch is left over from the one before. For
        // 0x0A7A00FF the low byte gives bits 0 to 7, 0x7A gives 17 and 19 to 22, and 0x0A gives 25
        // and 27.
        Optimize optimize(nullptr);
        optimize.SetOption(static_cast<int>(c.flag));
        for (int bit = 0; bit <= 30; ++bit) {
            const bool expected = std::find(c.on.begin(), c.on.end(), bit) != c.on.end();
            EXPECT_EQ(optimize.Switch(bit), expected) << std::hex << c.flag << " bit " << std::dec << bit;
        }
        // Bit 31 reads as off in every case, even when the flag word has it set.
        EXPECT_FALSE(optimize.Switch(31));
    }
}

TEST(OptimizeWorkingState, SpecialAttributesAndObjectMarks)
{
    Optimize optimize(nullptr);
    optimize.AddSpecialAttr("Annot", "NM");
    optimize.AddSpecialAttr("Annot", "M");
    // The repeated name must merge into the set, leaving two names for Annot.
    optimize.AddSpecialAttr("Annot", "NM");
    optimize.AddSpecialAttr("Page", "PieceInfo");
    // Checked before the lookup below, because operator[] would add a missing key and change the
    // size.
    ASSERT_EQ(optimize.special_attrs.size(), 2u);
    EXPECT_EQ(optimize.special_attrs["Annot"], (std::set<std::string>{"M", "NM"}));
    EXPECT_TRUE(optimize.object_marks.empty());

    FixtureFolder folder;
    const auto file = folder.makePdf("doc.pdf", 2);
    pdf_document* doc = openDocument(file);
    ASSERT_NE(doc, nullptr);
    Optimize withDoc(doc);
    const int count = pdf_xref_len(vtq::ctx(), doc);
    // One mark for each number in the cross-reference table, 0 included, and all start as unused.
    // Without a document, as above, there are none.
    ASSERT_EQ(withDoc.object_marks.size(), static_cast<size_t>(count));
    for (const auto& [num, used] : withDoc.object_marks)
        EXPECT_FALSE(used) << num;
    closeDocument(doc);
}
