/*
 * Gives page-drawing code single-byte constants for double frames, light frames and a solid block.
 */
#pragma once
// The CP437 codes of the box-drawing and block glyphs the pages are drawn with.

namespace kw::glyph {

constexpr char kDoubleTopLeft = '\xC9';      // ╔
constexpr char kDoubleTopRight = '\xBB';     // ╗
constexpr char kDoubleBottomLeft = '\xC8';   // ╚
constexpr char kDoubleBottomRight = '\xBC';  // ╝
constexpr char kDoubleHorizontal = '\xCD';   // ═
constexpr char kDoubleVertical = '\xBA';     // ║
constexpr char kDoubleTeeDown = '\xCB';      // ╦
constexpr char kDoubleTeeUp = '\xCA';        // ╩
// Tees are named for the side their branch points to, so this one sits on a frame's left edge.
constexpr char kDoubleTeeRight = '\xCC';     // ╠
constexpr char kDoubleTeeLeft = '\xB9';      // ╣
constexpr char kDoubleCross = '\xCE';        // ╬

constexpr char kLightTopLeft = '\xDA';      // ┌
constexpr char kLightTopRight = '\xBF';     // ┐
constexpr char kLightBottomLeft = '\xC0';   // └
constexpr char kLightBottomRight = '\xD9';  // ┘
constexpr char kLightHorizontal = '\xC4';   // ─
constexpr char kLightVertical = '\xB3';     // │

// Like the codes above, this exceeds 0x7F: where char is signed it widens to -37, not 219.
constexpr char kBlock = '\xDB';  // █

}  // namespace kw::glyph
