// Keeping the drawing across a crash or a lost terminal. While the drawing has changes not saved,
// a snapshot of it is written after two seconds without input, and from the signal path when a
// signal ends the program; the next start in the same directory on the same file offers it back.
// A clean exit or a save takes the snapshot away. The snapshots live in $XDG_STATE_HOME/velmor
// (~/.local/state/velmor), one per working directory and file name.
#pragma once

struct EditedDrawing;
struct EditorContext;
#include <string>

// The directory of the snapshots: $XDG_STATE_HOME/velmor, else ~/.local/state/velmor; "" when
// neither can be named.
std::string RecoveryDirectory();

// At start-up, once the named file is loaded: a snapshot waiting for this directory and file is
// offered back ("[ Recover Drawing ]"), and from now on the drawing is kept. Nothing of this ever
// stops the editor: without a usable store the drawing is simply not kept.
void StartRecovery(EditorContext& ed);
// After every command: what the signal path would write is brought up to date; a drawing saved
// since needs no snapshot any more; a drawing that has become another file's moves its store.
void RecoveryAfterCommand(EditorContext& ed);
// The history's copy of the drawing is about to change (and may move, when the width grows): the
// signal path writes nothing until RecoveryAfterCommand has published it again.
void HoldRecovery();
// The program ends on its own: a drawing with changes not saved is written once more, to be
// offered at the next start (an ending after a failure, not a clean exit); the drawing is kept
// no more after it.
void KeepDrawingForRecovery();
// A clean exit: the snapshot goes, and the drawing is kept no more.
void EndRecovery();
// The drawing is about to go: if it is the one kept, the recovery reads it no more.
void ForgetDrawing(const EditedDrawing& drawing);
