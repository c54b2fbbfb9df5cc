// The command codes the editor's key table produces, and that the command loops of the area
// commands read.
#pragma once
#include "platform/toolkit/command_processor.h"

namespace Cmd {
constexpr CommandCode None = 0, TypeChar = 1, Enter = 3, Menu = 4, Click = 6, Home = 8, End = 9,
                      Left = 10, Right = 11, Up = 12, Down = 13, PgUp = 18, PgDn = 19, Backspace = 24,
                      Del = 25, Ins = 30, Help = 31, Tab = 32, ShiftTab = 33, Exit = 47, Save = 113,
                      PickColor = 201, TakeAttr = 202, Blink = 203, Load = 204, ClearArea = 205,
                      FillArea = 206, MoveArea = 207, CopyArea = 208, Reverse = 209, Shell = 210,
                      SetChar1 = 211, SetChar10 = 220, SelectSet1 = 221, SelectSet15 = 235,
                      BbsCode = 240, Intensity = 241, CharSetMenu = 242, InsertLine = 243,
                      DeleteLine = 244, DrawMode = 245, FrameArea = 246;
// The drawing's SAUCE record and colour mode (Alt-T).
constexpr CommandCode ScreenRecord = 247;
// Moving the view over a drawing taller or wider than the window: the mouse wheel (with Shift
// sideways), Ctrl-PgUp and Ctrl-PgDn, Ctrl-Home and Ctrl-End.
constexpr CommandCode WheelUp = 60, WheelDown = 61, WindowUp = 62, WindowDown = 63, FirstRow = 64,
                      LastRow = 65, WheelLeft = 66, WheelRight = 67;
// The undo history, and saving the whole drawing to its file.
constexpr CommandCode Undo = 70, Redo = 71, QuickSave = 72;
// Alt-O: the mouse's drawing tool.
constexpr CommandCode DrawingTool = 73;
// While the first corner of an area is chosen, l and L recall the area used last.
constexpr CommandCode RecallArea = 250;
}  // namespace Cmd
