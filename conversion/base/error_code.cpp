/*
 * Turns a result code into a fixed English sentence through one switch, with a shared fallback for
 * codes that have no sentence of their own.
 */
#include "conversion/base/error_code.h"

namespace nimbra::base {

// The pointer refers to a string literal, so it stays valid for the whole run and the caller must
// not free it.
const char* error_message(ErrorCode code)
{
    // There is no default label, so compilers that check switches over enums can warn when a new
    // code has no case here.
    switch (code) {
    case kSuccess: return "The conversion succeeded.";
    case kCancelled: return "The conversion was cancelled.";
    case kLoadFailed: return "The file is damaged or is not a PDF.";
    case kPasswordRequired: return "The document is protected: its password is required.";
    case kPageFailed: return "A page could not be converted.";
    case kFileNotFound: return "There is no file at the input path.";
    case kPngEncodeFailed: return "A picture could not be encoded.";
    case kSetModelFailed: return "The model package could not be loaded.";
    case kNoTableFound: return "No table was found.";
    case kOcrFailed: return "Text recognition failed.";
    case kConversionRunning: return "Another conversion is running.";
    case kInvalidArgument: return "An argument is invalid.";
    case kInvalidHandle: return "A model handle is invalid.";
    case kPackageEntryUnreadable: return "The model package is damaged.";
    case kNoModel: return "The model package holds no network for this task.";
    case kUnsupportedModelFormat: return "The model package's network has an unsupported format.";
    case kModelPackageMissing: return "There is no model package at the path given.";
    case kImageProcessingFailed: return "The image could not be processed.";
    case kImageSizeInvalid: return "The image size is invalid.";
    case kImageNoChannels: return "The image has no colour channels.";
    case kImageMissing: return "The image is missing.";
    case kOutputWriteFailed: return "The output could not be written to its folder.";
    case kUnknownError: break;
    }
    // Reached by kUnknownError and by numbers that match no enumerator, such as 7 cast to
    // ErrorCode, so the function does not return null.
    return "An unknown error occurred.";
}

}  // namespace nimbra::base
