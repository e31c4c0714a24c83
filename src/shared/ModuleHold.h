#pragma once

#include <functional>

namespace korvale
{
// Keeps the loaded object this code is linked into (a plug-in's module) mapped for as long as a
// thread of its own still runs its code, even when the host unloads the module first. A
// background thread that nobody waits for (its owner went away and left it to finish on its own)
// holds one, so the module's code never runs after it is unmapped.
//
// Taken by the thread that starts the background thread, while the module is certainly loaded
// (its caller runs inside it), and handed to the new thread, which calls holdUntilThisThreadEnds
// first of all. In a program's own code, which is never unloaded, it holds nothing.
class ModuleHold
{
public:
    // A reference to the module this code is in; an empty hold when there is none to take.
    static ModuleHold ofThisModule();

    ModuleHold() = default;
    ModuleHold(ModuleHold&& other) noexcept;
    ModuleHold& operator=(ModuleHold&& other) noexcept;
    ~ModuleHold(); // lets go of a reference still held

    ModuleHold(const ModuleHold&) = delete;
    ModuleHold& operator=(const ModuleHold&) = delete;

    // On the new thread: from here on the module stays mapped until this thread has ended, past
    // its last instruction of the module's code; the reference handed over is let go at once.
    void holdUntilThisThreadEnds();

private:
    explicit ModuleHold(void* libraryIn) : library(libraryIn) {}

    void* library = nullptr;
};

// Runs job on a new thread that nobody joins, named name (at most 15 characters, as Linux takes
// them), holding this module mapped until the thread has ended: background work its owner
// leaves to finish on its own, so that closing, deleting and unloading never wait for it.
// False, with job not run, when no thread can be started.
bool startThreadHoldingModule(const char* name, std::function<void()> job);
} // namespace korvale
