#pragma once

// Hands the heap that a dialog and its work have freed back to the system once the window is
// idle again. glibc's allocator otherwise keeps it, and after the file dialog the window rested
// with about a megabyte it no longer used. Nothing where the allocator does not keep it so.
void ReturnFreedMemoryWhenIdle();
