/*
 * Builds the window's fonts from a family, a height in pixels and a weight, and registers one
 * fallback for both families.
 */
#include "ui/FormFonts.h"

#include <QStringList>

namespace {

const QString kTahoma = QStringLiteral("Tahoma");
const QString kMsSansSerif = QStringLiteral("MS Sans Serif");
const QString kStandIn = QStringLiteral("Liberation Sans");

QFont Make(const QString& family, int pixelHeight, bool bold) {
    QFont font(family);
    // A pixel size, unlike a point size, does not depend on the screen's logical DPI.
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

}  // namespace

namespace FormFonts {

void InstallSubstitutes() {
    for (const QString& family : {kTahoma, kMsSansSerif}) {
        // The check keeps a repeated call from adding the fallback twice.
        if (!QFont::substitutes(family).contains(kStandIn)) {
            QFont::insertSubstitution(family, kStandIn);
        }
    }
}

QFont Default() {
    return Make(kTahoma, 11, false);
}

QFont F1() {
    return Make(kMsSansSerif, 19, false);
}

QFont F2() {
    return Make(kMsSansSerif, 16, true);
}

QFont F3() {
    return Make(kTahoma, 13, true);
}

QFont F4() {
    return Make(kTahoma, 12, true);
}

}  // namespace FormFonts
