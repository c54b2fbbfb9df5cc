// The commands on a marked area: clear, fill, frame, and line insertion and deletion.
#pragma once

struct EditorContext;

void ClearArea(EditorContext& ed);
void FillAreaAttr(EditorContext& ed);
void FrameArea(EditorContext& ed);
void InsertLine(EditorContext& ed);
void DeleteLine(EditorContext& ed);
