#pragma once
// Reads dw.ini into the typed settings and into the settings collection.
namespace dw {

// The entries of the settings collection that have a default and no typed
// setting, in the order the start-up adds them (after the four folders).
void AddCollectionDefaults();

// Reads the config folder's dw.ini once, top to bottom. A missing or
// unreadable file leaves every setting at its default; nothing is reported
// but duplicate keys (in the debug log, when it is on).
void LoadSettings();

// The folders the settings name, as they are on disk: through the drive map,
// then the case-insensitive walk (skinpath's "C:\Skins\bar" with
// drivemap=C=/srv reaches "/srv/SKINS/Bar/"). Their variables follow.
void SettleSettingFolders();

}  // namespace dw
