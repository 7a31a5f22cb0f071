#pragma once

struct TToolsContext;

// "Controlla file...": what `dorvanex-cli check` finds in a ".dat" file, with its lines, in a
// dialog; or that it found nothing.
void CheckFile(TToolsContext& context);

// "Confronta con file...": what differs between the window's configuration and a ".dat" file,
// field by field as `dorvanex-cli diff` lists it, in a dialog. A file without its marker is
// refused with "File non corretto".
void CompareWithFile(TToolsContext& context);
