#pragma once

#include <QByteArray>
#include <QStringView>

#include "link/EepromLayout.h"

struct TConfiguration;

// Codec between the model and the dialer's 32768-byte EEPROM image.
class TEepromImage {
public:
    static constexpr int Size = EepromLayout::ImageSize;
    // Decode reads offsets 0 .. DecodedLength - 1 only.
    static constexpr int DecodedLength = EepromLayout::DecodedLength;

    // Builds the image from the configuration; names never go into it.
    static QByteArray Encode(const TConfiguration& configuration);

    // Stores a received image (one character per received byte) into the configuration:
    // settings, flags and every digit cell; names are left alone. Returns false and changes
    // nothing when the marker is missing, or when the text is shorter than DecodedLength.
    // Settings and directory are notified once each.
    static bool Decode(QStringView received, TConfiguration& configuration);
};
