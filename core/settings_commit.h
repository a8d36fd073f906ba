// The commit of the tabs' settings into the device modes: on OK the tab shown with the
// highest position copies the sheet's working copy, section by section, into the
// stored private device mode of the option tree, brings the public device mode's paper
// in line and takes a new snapshot of the feature selections after each section.
#pragma once

class COemUIPlugin;

void CommitSettingsToDevMode(COemUIPlugin* pPlugin);

// The sections that are committed only when the sheet offers them.
void CommitJobStorageSettings(COemUIPlugin* pPlugin);
void CommitWatermarkSettings(COemUIPlugin* pPlugin);
void CommitJobOptionSettings(COemUIPlugin* pPlugin);
void CommitShortcutSettings(COemUIPlugin* pPlugin);
