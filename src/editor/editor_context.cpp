/*
 * Reads the drawing colour, falling back to the output attribute without an editing window.
 */
#include "editor/editor_context.h"

std::uint8_t CurrentAttr(const EditorContext& ed) { return ed.EditWindow ? ed.EditWindow->TextAttr() : OutputAttr(); }

Ink CurrentInk(const EditorContext& ed) { return Ink{CurrentAttr(ed), ed.InkExact, ed.InkFg, ed.InkBg}; }
