#include "model/ConfigurationDifferences.h"

#include "model/Configuration.h"
#include "model/SettingsText.h"
#include "model/SlotView.h"

QList<TConfigurationDifference> ConfigurationDifferences(const TConfiguration& a,
                                                         const TConfiguration& b) {
    using TField = TConfigurationDifference::TField;
    QList<TConfigurationDifference> differences;
    const QList<SettingsText::TSetting> settingsA = SettingsText::Settings(a.Settings);
    const QList<SettingsText::TSetting> settingsB = SettingsText::Settings(b.Settings);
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
        if (SlotView::Name(left) != SlotView::Name(right) ||
            SlotView::TNumber(left).View() != SlotView::TNumber(right).View()) {
            differences.append({TField::Slot, slot});
        }
    }
    return differences;
}
