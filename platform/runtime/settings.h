#pragma once
// GetSetting / SaveSetting over the per-user settings store: one INI file per
// application name in the user's configuration folder (under the Qt
// organisation name, "Tolvan" when none is set). A "\" in a section name
// makes a nested section, as in the registry VB used; section and key names
// match case-insensitively, as there. A settings file that exists but cannot
// be read (too large, no permission, not a file, a line that is no setting)
// reads as empty, and every change raises error 75 instead of writing over it.
#include <QList>
#include <QString>
#include <utility>

namespace vb {

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue = {});
void SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value);
// Removes a whole section, or one key of it; raises 5 when it does not exist.
void DeleteSetting(const QString &appName, const QString &section);
void DeleteSetting(const QString &appName, const QString &section, const QString &key);
// The keys and values of a section, in the store's order.
QList<std::pair<QString, QString>> GetAllSettings(const QString &appName, const QString &section);

// Clears away the private copies that a use of the settings killed meanwhile left.
void clearLeftSettingsCopies();
// Why the application's settings file cannot be read, with its path; "" when
// it can be read or does not exist yet.
QString settingsReadProblem(const QString &appName);

} // namespace vb
