/*
 * Checks that the image store gives out rising handles, shares pixels with the caller and makes
 * room by itself when it is full.
 */
#include <gtest/gtest.h>

#include "Client/src/PagemindDataManager.h"

namespace {

TEST(DataManagerTest, HandlesCountUpAndRoomIsMadeTenAtATime)
{
    Pagemind::PagemindDataManager store;
    uint8_t pixels[4] = {1, 2, 3, 4};
    for (int64_t expected = 1; expected <= 21; ++expected)
        EXPECT_EQ(store.prepareData(pixels, 2, 2, CV_8UC1), expected);
    EXPECT_EQ(store.count(), 21u);
    EXPECT_EQ(store.prepareData(pixels, 2, 2, CV_8UC1), 22);
    // The store was full at 21, so ten images went before the new one came in: 21 - 10 + 1 = 12.
    EXPECT_EQ(store.count(), 12u);
    EXPECT_FALSE(store.getData(22).empty());
    EXPECT_EQ(store.getData(22).data, pixels);  // registered without a copy
}

TEST(DataManagerTest, MissingImagesAndRecycling)
{
    Pagemind::PagemindDataManager store;
    EXPECT_EQ(store.prepareData(std::string("/nonexistent/picture.png")), -1);
    cv::Mat image(3, 3, CV_8UC3, cv::Scalar(1, 2, 3));
    EXPECT_EQ(store.prepareData(image), 1);
    EXPECT_TRUE(store.getData(7).empty());
    store.remove(7);
    EXPECT_EQ(store.count(), 1u);
    EXPECT_EQ(store.getData(1).data, image.data);
    store.recycleAllData();
    EXPECT_TRUE(store.getData(1).empty());
    // Recycling empties the store but does not restart the handles, so an old handle cannot come
    // to mean a new image.
    EXPECT_EQ(store.prepareData(image), 2);
    EXPECT_EQ(Pagemind::interfaceImageType(5), CV_8UC4);
    EXPECT_EQ(Pagemind::interfaceImageType(2), CV_8UC2);
}

}  // namespace
