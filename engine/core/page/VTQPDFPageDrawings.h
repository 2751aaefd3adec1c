#pragma once

// Gives up every page drawing kept for replay, on the engine thread. At quit the documents still
// open keep their pages, but nothing is drawn from them any more.
void VTQDropRecordedDrawings();
