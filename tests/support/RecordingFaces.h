#pragma once

#include "core/appearance/VTQPDFAPEngine.h"
#include "core/appearance/VTQPDFAPImageFX.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orlo::test {

// The appearance engine a signature widget draws its faces with, recording the calls.
struct RecordingFaces : VTQPDFAPEngine {
    std::vector<std::string> calls;
    // The thread of each digital-signature call.
    std::vector<std::thread::id> threads;
    int UpdateSquareAP() override { return 0; }
    int UpdateFreetextAP(int, const char*, const char*) override { return 0; }
    int UpdateFreetextAPWithRichText(int) override { return 0; }
    int UpdateFreetextAPWithShape(int, const char*, const char*) override { return 0; }
    int UpdateLineAP(int) override { return 0; }
    int UpdatePolyLineAP(int) override { return 0; }
    int UpdatePolygonAP(int) override { return 0; }
    int UpdateNoteAP(int) override { return 0; }
    int UpdateEllipseAP(int) override { return 0; }
    int UpdateStampAP(const char*, VTQScaleType, int, int) override { return 0; }
    int UpdateImageAPAccess(FPDF_FILEACCESS*, VTQScaleType, int) override { return 0; }
    int UpdateImageAP(const char* path, const char*, VTQScaleType scale, int rotation) override
    {
        calls.push_back("image " + std::string(path) + " " + std::to_string(scale) + " " + std::to_string(rotation));
        return 1;
    }
    int UpdateImageAPWithBitmap(FPDF_BITMAP image, FPDF_BITMAP mask, VTQScaleType, int) override
    {
        calls.push_back("bitmap " + std::to_string(image->width) + "x" + std::to_string(image->height) + " " +
                        std::to_string(image->buffer[4]) + (mask ? " masked" : ""));
        return 1;
    }
    int UpdateTextAP(const char* text, const char* font, int alignment, float, float, float, int rotation) override
    {
        calls.push_back("text " + std::string(text) + " " + font + " " + std::to_string(alignment) + " " +
                        std::to_string(rotation));
        return 1;
    }
    int UpdateInkAP(std::vector<std::vector<_VTQ_POINT>> strokes, float, float, float, float) override
    {
        calls.push_back("ink " + std::to_string(strokes.size()));
        return 1;
    }
    int UpdateDigitalSignAp(std::string text, std::string name, std::unique_ptr<VTQPDFAPImageFX> logo,
                            std::unique_ptr<VTQPDFAPImageFX> image, int left, int only, int drawLogo, float*, float*) override
    {
        threads.push_back(std::this_thread::get_id());
        calls.push_back("digital " + text + "|" + name + " " + std::to_string(left) + std::to_string(only) +
                        std::to_string(drawLogo) + (logo && image ? " images" : ""));
        return 1;
    }
    int SetSignAP(std::string text, std::string name, int, int, int, float*, float*) override
    {
        threads.push_back(std::this_thread::get_id());
        calls.push_back("sign " + text + "|" + name);
        return 1;
    }
    int UpdateInkAP(std::vector<std::vector<_VTQ_POINT>>, float, float*, float) override { return 0; }
    int UpdateSquareAP(_VTQ_RECT, float, float*, float, float*, float) override { return 0; }
    int UpdateEllipseAP(_VTQ_RECT, float, float*, float, float*, float) override { return 0; }
    int RotateAPStream() override { return 0; }
    int UpdateLinkAP() override { return 0; }
    int UpdateCode39AP(int) override { return 0; }
};


}  // namespace orlo::test
