// The commands on a marked area: clear, fill, frame, and line insertion and deletion.
#pragma once

void ClearArea();
void FillAreaAttr();
void FrameArea();
void InsertLine();
void DeleteLine();
