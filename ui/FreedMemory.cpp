#include "ui/FreedMemory.h"

#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void ReturnFreedMemoryWhenIdle() {
#ifdef __GLIBC__
    // After the events already queued, among them the deferred deletion of what a dialog left.
    QTimer::singleShot(0, [] { malloc_trim(0); });
#endif
}
