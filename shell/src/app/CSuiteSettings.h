#pragma once

// The main program's own settings, in section "Settings" of the current user's
// settings of this installation, and the choice of that installation's
// settings key.
//
// Several copies of the program installed in different folders keep separate
// settings: each program file is given a number in the list "ExeProgramList" of
// the maker's settings (the smallest positive number not in use), and the
// settings of installation n live under the application's name followed by
// n - 1 ("Quarvel0" for the first one). The data folder of the installation
// follows the same name.

#include <QString>

// Chooses the settings key for the program file at `programPath` (its path as
// started and the path with links resolved both count as the same program) and
// makes it the application's name; returns it. When the list cannot be used
// the name stays `applicationName`.
QString InitProfileName(const QString& applicationName, const QString& programPath);

QString ReadLanguage();
void WriteLanguage(const QString& code);
int ReadMDITabbed();
void WriteMDITabbed(int tabbed);
int ReadThemeStyle();
void WriteThemeStyle(int style);
int ReadDockingPaneThemeStyle();
void WriteDockingPaneThemeStyle(int style);
int ReadSectionStyle();
void WriteSectionStyle(int style);
int ReadStartAction();
void WriteStartAction(int action);

// The pane theme of a stored index (0-17); any other index gives theme 3.
int DockingPaneThemeFromIndex(int index);
// The name of the pane theme of an index of the options list.
QString DockingPaneThemeName(int index);

// The interface languages: index of the options list, code stored.
int LanguageCount();
QString LanguageCode(int index);
QString LanguageName(int index);
// The index of a code (without regard to case); -1 for a code outside the table.
int LanguageIndex(const QString& code);
