/*
 * Builds the list from the same tables and layout constants that the image codec reads, so offsets
 * stay in step with it.
 */
#include "link/KeptFields.h"

#include "link/EepromLayout.h"

using namespace EepromLayout;

QList<TKeptField> KeptFields() {
    using TKind = TKeptField::TKind;
    QList<TKeptField> fields;
    fields.reserve(1 + SettingsTable::SettingCount + SettingsTable::FlagCount + RecordCount);
    fields.append({TKind::Marker, 0, MarkerOffset, 1});
    for (const SettingsTable::TSettingRow& row : SettingsTable::Settings) {
        fields.append({TKind::Setting, int(row.Setting), row.ImageOffset, 1});
    }
    for (const SettingsTable::TFlagRow& row : SettingsTable::Flags) {
        fields.append({TKind::Flag, row.Flag, row.ImageOffset, 1});
    }
    for (int slot = 0; slot < RecordCount; ++slot) {
        // The length leaves out the blanks that fill the rest of the 32-byte record; slot 1 starts
        // at 768 + 32 = 800.
        fields.append({TKind::Slot, slot, RecordOffset(slot), RecordDigitCount});
    }
    return fields;
}
