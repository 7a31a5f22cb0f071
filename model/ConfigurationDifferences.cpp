/*
 * Compares two configurations in three passes, over settings, flags and slots, and appends one
 * entry per differing field, so the result comes out in that order and is empty when nothing
 * differs. Neither configuration is changed.
 */
#include "model/ConfigurationDifferences.h"

#include <algorithm>

#include "model/Configuration.h"
#include "model/SettingsText.h"
#include "model/SlotText.h"

namespace {

// The same without their trailing blanks: alike up to where they part, and only blanks after
// it in both. Most slots compared part at their first character, so neither is looked through.
bool SameWithoutTrailingBlanks(QStringView a, QStringView b) {
    // With both ends given, the search stops at the end of the shorter text. For "AB  " and "AB"
    // it stops after the B: two blanks are left in one and nothing in the other, so they are the
    // same.
    const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const auto blank = [](QChar c) { return c == QLatin1Char(' '); };
    return std::all_of(inA, a.end(), blank) && std::all_of(inB, b.end(), blank);
}

}  // namespace

QList<TConfigurationDifference> ConfigurationDifferences(const TConfiguration& a,
                                                         const TConfiguration& b) {
    using TField = TConfigurationDifference::TField;
    QList<TConfigurationDifference> differences;
    const QList<SettingsText::TSetting> settingsA = SettingsText::Settings(a.Settings);
    const QList<SettingsText::TSetting> settingsB = SettingsText::Settings(b.Settings);
    // One index serves both lists, so SettingsText::Settings() must give the same settings in the
    // same order for any configuration.
    for (int setting = 0; setting < settingsA.size(); ++setting) {
        if (settingsA[setting].Value != settingsB[setting].Value) {
            differences.append({TField::Setting, setting});
        }
    }
    for (int flag = 0; flag < TDeviceSettings::FlagCount; ++flag) {
        if (a.Settings.OptionFlag(flag) != b.Settings.OptionFlag(flag)) {
            differences.append({TField::Flag, flag});
        }
    }
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        const TDirectoryEntry& left = a.Directory.Entry(slot);
        const TDirectoryEntry& right = b.Directory.Entry(slot);
        // A slot differing in both name and number is still listed once.
        if (!SameWithoutTrailingBlanks(left.Name, right.Name) ||
            SlotText::TNumberView(left).View() != SlotText::TNumberView(right).View()) {
            differences.append({TField::Slot, slot});
        }
    }
    return differences;
}
