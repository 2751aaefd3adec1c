#pragma once

#include <string>
#include <vector>

class VTQPDFDocument;

// For each subtype (a name without the slash, "Widget"), the index of the first page in
// [fromPage, toPage) whose /Annots holds an annotation of it, -1 when none does; read from the
// page dictionaries alone, and stopping once every subtype is found. A large file is asked a
// range at a time, so that other work on the engine queue is served between the ranges.
std::vector<int> VTQFirstPagesWithAnnotSubtypes(const VTQPDFDocument& document, const std::vector<std::string>& subtypes,
                                                int fromPage, int toPage);
