#pragma once

class VTQAPContent;

// The nine line endings, drawn in a frame where the line runs towards +x: the head at the end
// the line leaves from, the tail at the end it reaches. Each sets `extent` (how far the ending
// reaches around its point) and the closed arrow also `lineInset` (where the line must stop);
// with a stream it also writes the path and its paint operator. False, with nothing written and
// the outputs untouched, for a type outside 1 to 9.
bool drawLineHead(int type, VTQAPContent* out, float x, float y, float w, float& extent, float& lineInset);
bool drawLineTail(int type, VTQAPContent* out, float x, float y, float w, float& extent, float& lineInset);
