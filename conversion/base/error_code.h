#pragma once

#include <cstdint>

namespace nimbra::base {

// The one result type of the conversion library. 0 is success, every other value a failure;
// the application picks its alert text by the number, so the values never change.
enum ErrorCode : int32_t {
    kSuccess = 0,
    kCancelled = 1,
    kLoadFailed = 2,        // damaged, not a PDF, or an empty path
    kPasswordRequired = 3,  // encrypted, and the password given (or none) does not open it
    kPageFailed = 4,
    kFileNotFound = 5,  // no file at the input path
    kPngEncodeFailed = 8,  // the conversion framework's own value on the same scale
    kSetModelFailed = 29,
    kNoTableFound = 40,
    kOcrFailed = 41,
    kConversionRunning = 60,
    kInvalidArgument = 80,
    kInvalidHandle = 81,
    kPackageEntryUnreadable = 82,
    kNoModel = 83,
    kUnsupportedModelFormat = 84,
    kModelPackageMissing = 85,  // no model package file at the path given
    kImageProcessingFailed = 86,
    kImageSizeInvalid = 87,
    kImageNoChannels = 88,
    kImageMissing = 89,
    kOutputWriteFailed = 90,  // the pages were converted but the output file could not be written
    kUnknownError = 100,
};

// The English sentence a log line or an alert gives for the code.
const char* error_message(ErrorCode code);

}  // namespace nimbra::base
