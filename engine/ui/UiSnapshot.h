#pragma once
// A debug picture of the UI as a PNG, for people to look at: every drawn graphic of a canvas, in
// draw order, blended over a dark grey screen with its rendered colour and alpha.
//   - images and raw images fill their rect; an image with a sprite also gets a one-pixel outline
//     and a cross, and its sprite name and box go into the PNG's text chunks ("sprite");
//   - texts fill each glyph box of their mesh;
//   - other graphics fill the bounds of their mesh;
//   - masks and rect masks above a graphic clip it to their rects; culled graphics are skipped;
//   - a graphic whose material names a global cut-out vector leaves out the circle inscribed in
//     that vector's square (min x, min y, max x, max y, in the graphic's local space); an empty
//     square cuts nothing.
// The engine's DebugDraw lines of the last frame go over the canvases.
// Screen-space canvases are drawn in screen pixels; a world canvas is drawn through its camera
// when it has one, else in its own rect's units.

#include <filesystem>
#include <string>

namespace kestrow::engine::ui {

class Canvas;

// One canvas (and the canvases nested in it), on a picture of the screen's size.
bool WriteCanvasSnapshot(Canvas& canvas, const std::filesystem::path& file, std::string* error = nullptr);
// Every enabled root canvas of the current engine, back to front by sorting order.
bool WriteUiSnapshot(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace kestrow::engine::ui
