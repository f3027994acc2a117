#pragma once
// A fault-injecting SQLite VFS for tests: it counts every write, sync, truncate and delete
// of every file and, at a chosen one, ends the process or fails it.
namespace faultvfs {

enum class Mode { Off, Crash, FailOnce, FailFrom, Full };
constexpr int kCrashExitCode = 86;

void install();                 // registers the VFS as the default one
void arm(Mode mode, int event); // events are counted from 1 after arming
void disarm();
int events();                   // counted since the last arm
int failures();                 // faults returned since the last arm

} // namespace faultvfs
