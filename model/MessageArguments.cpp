#include "model/MessageArguments.h"

TExcerpt TExcerpt::Of(const QString& text, qsizetype limit) {
    return {text.left(limit), text.size()};
}
