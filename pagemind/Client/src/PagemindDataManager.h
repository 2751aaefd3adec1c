#pragma once

// The library's one image store: images registered under handles 1, 2, 3 ..., never reused.
// It keeps at most 21 images and makes room ten at a time.

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Pagemind::Common::SDKInterfaces {

class DataManager {
public:
    virtual ~DataManager() = default;
    virtual cv::Mat getData(int64_t handle) = 0;
    virtual int64_t prepareData(std::string path) = 0;
    virtual int64_t prepareData(cv::Mat& image) = 0;
    virtual int64_t prepareData(uint8_t* pixels, int32_t rows, int32_t cols, int32_t type) = 0;
    virtual void remove(int64_t handle) = 0;
    virtual void recycleAllData() = 0;
};

}  // namespace Pagemind::Common::SDKInterfaces

namespace Pagemind {

class PagemindDataManager : public Common::SDKInterfaces::DataManager {
public:
    PagemindDataManager();
    ~PagemindDataManager() override;

    cv::Mat getData(int64_t handle) override;
    int64_t prepareData(std::string path) override;
    int64_t prepareData(cv::Mat& image) override;
    int64_t prepareData(uint8_t* pixels, int32_t rows, int32_t cols, int32_t type) override;
    void remove(int64_t handle) override;
    void recycleAllData() override;

    size_t count();

private:
    void makeRoom();
    int64_t store(const cv::Mat& image);

    std::unordered_map<int64_t, cv::Mat> images;
    int64_t counter = 0;
    std::mutex lock;
};

// The OpenCV type of an interface image: 8-bit samples, 1, 2 or 3 channels as given, else 4.
int32_t interfaceImageType(int32_t channels);

// The data manager the library shares with every processor, made on first use.
std::shared_ptr<PagemindDataManager> sharedDataManager();
// Drops the library's reference (processors keep theirs); true when one was held.
bool releaseSharedDataManager();

}  // namespace Pagemind
