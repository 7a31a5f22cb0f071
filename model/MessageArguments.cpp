/*
 * Cuts a quoted text but keeps its full length, which IsCut() compares.
 */
#include "model/MessageArguments.h"

TExcerpt TExcerpt::Of(QStringView text, qsizetype limit) {
    return {text.left(limit).toString(), text.size()};
}
