#pragma once

class QString;
class TNumberDirectory;
struct TConfiguration;

// The heaviest model the window can hold: settings off their defaults and every one of the
// 1000 slots with a name and a number of 24 digits.
namespace FullModel {

void Fill(TConfiguration& configuration);

// Saves the full model as a ".dat" file, as "&Salva" would.
void WriteDat(const QString& path);

// The names "0999" down to "0000" in slots 0..999, the worst order for the sort.
void FillReverseNames(TNumberDirectory& directory);

}  // namespace FullModel
