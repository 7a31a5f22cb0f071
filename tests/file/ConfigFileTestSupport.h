#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include "file/ConfigFile.h"
#include "model/Configuration.h"
#include "tests/support/TestFiles.h"

// IdCode, VolumeRx, VolumeTx and CompDelay as four digits, e.g. "1335".
QString SettingsText(const TDeviceSettings& settings);
// The eleven flags in index order as '0' and '1'.
QString FlagsText(const TDeviceSettings& settings);
// A slot as "name|number text".
QString SlotText(const TNumberDirectory& directory, int slot);

// The model that sample.dat describes.
void SetSampleModel(TConfiguration& model);

// The message a save of `model` to `path` fails with; empty when it succeeds.
QString SaveFailure(TConfiguration& model, const QString& path);
