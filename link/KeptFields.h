#pragma once

#include <QList>

// The fields of the device image that the dialer keeps and a read gives back, the bytes Decode
// reads: the marker, the settings, the flags and the digit positions of every slot. Every other
// byte is a blank or a fixed value that is never read back.
struct TKeptField {
    enum class TKind { Marker, Setting, Flag, Slot };

    TKind Kind;
    int Index;  // the setting (SettingsTable::TSetting), the flag or the slot; 0 for the marker
    int Offset;
    int Length;
};

// The marker, the settings and the flags in the table's order, then the slots in order.
QList<TKeptField> KeptFields();
