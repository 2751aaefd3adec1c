/*
 * Holds the standard stamps as one constant table with a search by name, and supplies the colour
 * sets of text stamps by number. A row gives a stamp's drawing family, wording, size and colours,
 * so code that draws a stamp can read them from the row it finds. The table is an inline constant,
 * one object for the whole program, so a pointer returned by the search stays valid throughout the
 * run.
 */
#pragma once

#include <cstring>

// The standard stamps and the colour sets of text stamps: names, sizes, colours and gradients.
enum class VTQStampFamily { Framed, Tick, Cross, Tag, PrivateTick, PrivateCross, PrivateRadio };

// Rows are filled by position, so a new field belongs at the end, where rows that leave it out get
// zero; anywhere else it shifts the values that follow.
struct VTQStandardStamp {
    const char* name;
    VTQStampFamily family;
    // Null in the Tick, Cross and Private rows, so test it before reading the text.
    const char* lettering;  // null for the marks without words
    float color[3];
    // Framed rows are 50 high and 91 to 346 wide, Tag rows 100 by 30, and the marks without words
    // 23 by 23.
    int width, height;
    float c0[3], c1[3];  // the gradient's end colours, as its function lists them
    // A fixed width does not follow the wording: whoever changes the text of a row such as VOID
    // (60.8252) must change this too or set it to 0.
    float letteringWidth;  // 0: summed from the letters' widths
};

namespace vtq::stamps {

// Names must be unique, since the search stops at the first match, and must keep their spelling:
// "revised" starts with a small letter, so "Revised" is not found.
inline constexpr VTQStandardStamp kStandardStamps[] = {
    {"NotApproved", VTQStampFamily::Framed, "NOT APPROVED", {0.57f, 0.06f, 0.02f}, 219, 50, {1, 0.78f, 0.78f}, {0.98f, 0.92f, 0.91f}, 0},
    {"Approved", VTQStampFamily::Framed, "APPROVED", {0.25f, 0.42f, 0.13f}, 164, 50, {0.81f, 0.88f, 0.78f}, {0.95f, 0.95f, 0.95f}, 132.01068f},
    {"Completed", VTQStampFamily::Framed, "COMPLETED", {0.25f, 0.42f, 0.13f}, 176, 50, {0.81f, 0.88f, 0.78f}, {0.95f, 0.95f, 0.95f}, 148.06984f},
    {"Final", VTQStampFamily::Framed, "FINAL", {0.25f, 0.42f, 0.13f}, 98, 50, {0.81f, 0.88f, 0.78f}, {0.95f, 0.95f, 0.95f}, 70.19386f},
    {"Draft", VTQStampFamily::Framed, "DRAFT", {0.09f, 0.15f, 0.39f}, 113, 50, {0.79f, 0.81f, 0.89f}, {0.9f, 0.95f, 1}, 80.65668f},
    {"Confidential", VTQStampFamily::Framed, "CONFIDENTIAL", {0.09f, 0.15f, 0.39f}, 210, 50, {0.79f, 0.81f, 0.89f}, {0.9f, 0.95f, 1}, 0},
    {"NotForPublicRelease", VTQStampFamily::Framed, "NOT FOR PUBLIC RELEASE", {0.09f, 0.15f, 0.39f}, 346, 50, {0.79f, 0.81f, 0.89f}, {0.9f, 0.95f, 1}, 0},
    {"ForPublicRelease", VTQStampFamily::Framed, "FOR PUBLIC RELEASE", {0.09f, 0.15f, 0.39f}, 290, 50, {0.79f, 0.81f, 0.89f}, {0.9f, 0.95f, 1}, 0},
    {"ForComment", VTQStampFamily::Framed, "FOR COMMENT", {0.09f, 0.15f, 0.39f}, 212, 50, {0.79f, 0.81f, 0.89f}, {0.9f, 0.95f, 1}, 0},
    {"Void", VTQStampFamily::Framed, "VOID", {0.57f, 0.06f, 0.02f}, 91, 50, {1, 0.78f, 0.78f}, {0.98f, 0.92f, 0.91f}, 60.8252f},
    {"PreliminaryResults", VTQStampFamily::Framed, "PRELIMINARY RESULTS", {0.09f, 0.15f, 0.39f}, 304, 50, {0.79f, 0.81f, 0.89f}, {0.9f, 0.95f, 1}, 0},
    {"InformationOnly", VTQStampFamily::Framed, "INFORMATION ONLY", {0.09f, 0.15f, 0.39f}, 275, 50, {0.79f, 0.81f, 0.89f}, {0.9f, 0.95f, 1}, 0},
    {"Accepted", VTQStampFamily::Tick, nullptr, {0.2549f, 0.51568f, 0.1098f}, 23, 23,
     {0.254898f, 0.41568f, 0.109802f}, {0.666656f, 0.847046f, 0.46666f}, 0},
    {"Rejected", VTQStampFamily::Cross, nullptr, {0.56862f, 0.05882f, 0.01961f}, 23, 23,
     {0.70195f, 0.125488f, 0.0666656f}, {0.976456f, 0.568619f, 0.470581f}, 0},
    {"Witness", VTQStampFamily::Tag, "WITNESS", {0.09f, 0.15f, 0.39f}, 100, 30, {0.972549f, 0.984314f, 0.309814f},
     {0.968628f, 0.988235f, 0.576477f}, 85.0215f},
    {"InitialHere", VTQStampFamily::Tag, "INITIAL HERE", {0.2549f, 0.19608f, 0.5098f}, 100, 30,
     {0.529404f, 0.470581f, 0.784302f}, {0.803909f, 0.764694f, 1}, 0},
    {"SignHere", VTQStampFamily::Tag, "SIGN HERE", {0.43137f, 0, 0.01961f}, 100, 30, {0.803909f, 0.294113f, 0.196075f},
     {0.976456f, 0.568619f, 0.470581f}, 94.2334f},
    {"revised", VTQStampFamily::Framed, "REVISED", {0.09f, 0.15f, 0.39f}, 130, 50, {0.79f, 0.81f, 0.89f}, {0.9f, 0.95f, 1}, 102.6689f},
    {"PrivateMark#1", VTQStampFamily::PrivateTick, nullptr, {0.09f, 0.15f, 0.39f}, 23, 23, {0.79f, 0.81f, 0.89f}, {0.9f, 0.95f, 1}, 0},
    {"PrivateMark#2", VTQStampFamily::PrivateCross, nullptr, {0.09f, 0.15f, 0.39f}, 23, 23, {0.79f, 0.81f, 0.89f}, {0.9f, 0.95f, 1}, 0},
    {"PrivateMark#3", VTQStampFamily::PrivateRadio, nullptr, {0.09f, 0.15f, 0.39f}, 23, 23, {0.79f, 0.81f, 0.89f}, {0.9f, 0.95f, 1}, 0},
};

// The standard stamp of that exact name (case counts), null for another.
inline const VTQStandardStamp* findStandardStamp(const char* name)
{
    if (!name)
        return nullptr;
    for (const VTQStandardStamp& stamp : kStandardStamps)
        if (std::strcmp(stamp.name, name) == 0)
            return &stamp;
    return nullptr;
}

// The colour sets of text stamps 1 to 3 and the grey set of every other value: the frame (and
// text) colour and the gradient's two ends.
struct TextStampColors {
    float frame[3], start[3], end[3];
};
// Sets 1, 2 and 3 repeat the colours of the NotApproved, Approved and Draft rows, and a change on
// one side does not reach the other. Any other number, 0 and negatives included, gives a black
// frame and a gradient from grey 0.89 to 0.97.
inline TextStampColors textStampColors(int color)
{
    switch (color) {
    case 1: return {{0.57f, 0.06f, 0.02f}, {1.0f, 0.78f, 0.78f}, {0.98f, 0.92f, 0.91f}};
    case 2: return {{0.25f, 0.42f, 0.13f}, {0.81f, 0.88f, 0.78f}, {0.95f, 0.95f, 0.95f}};
    case 3: return {{0.09f, 0.15f, 0.39f}, {0.79f, 0.81f, 0.89f}, {0.90f, 0.95f, 1.0f}};
    default: return {{0, 0, 0}, {0.89f, 0.89f, 0.89f}, {0.97f, 0.97f, 0.97f}};
    }
}

}  // namespace vtq::stamps
