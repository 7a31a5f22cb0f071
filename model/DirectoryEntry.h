#pragma once

#include <QString>
#include <array>

#include "model/DigitCell.h"

// One slot of the number directory.
struct TDirectoryEntry {
    static constexpr int NameWidth = 16;
    static constexpr int DigitCellCount = 24;

    using TDigits = std::array<TDigitCell, DigitCellCount>;

    // At most NameWidth code units; empty or NameWidth blanks both mean "no name".
    QString Name;
    TDigits Digits{};

    // The cells joined in order: an empty cell adds nothing, a blank cell one blank.
    QString NumberText() const;
    // True unless the name is empty or exactly NameWidth blanks.
    bool HasName() const;
    // True when a cell holds more than a blank: the slot has a number for the dialer.
    bool HoldsNumber() const;

    friend bool operator==(const TDirectoryEntry&, const TDirectoryEntry&) = default;
};
