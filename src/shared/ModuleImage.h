#pragma once

namespace korvale
{
// Maps every page of the loaded object this code is linked into (a plug-in's module) into the
// process's page tables: its code, its constant tables and its static data. Call it where
// waiting is allowed (prepareToPlay), so the audio thread never takes a page fault the first
// time it runs a path it has not run before (the display feeds an open editor switches on) or
// reads a table; such a fault waits on the kernel and may wait on another thread's mapping.
// Does nothing where the platform cannot say which pages those are.
void touchOwnModuleImage();
} // namespace korvale
