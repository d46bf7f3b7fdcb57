#pragma once

#include <QString>

// The sex of the person a name belongs to, where the caller knows it: the husband is a man and
// the wife a woman, whatever their names' endings suggest.
enum class NameSex { FromName, Male, Female };

// Declines a full name (surname, first name, patronymic) into a grammatical case through the
// declension library: 1 nominative ... 5 instrumental, 6 prepositional. Loads the library on
// first use; when it cannot be loaded the current command ends silently (SilentAbort), and
// the next call tries again. A non-zero result code of the library throws DolmiraError; when
// the result does not fit and the library names the capacity it needs, the call is made once
// more with that capacity. A name the library cannot read (a letter outside Windows-1251) is
// returned as it is. A known sex is handed to the library where it takes one.
QString DeclineFullName(const QString &fullName, int padeg, NameSex sex = NameSex::FromName);
// Whether the library can read the name: every letter is in Windows-1251.
bool DeclinableName(const QString &fullName);

// The library file: libpadeg.so in the application's own library folder (lib/dolmira beside
// the folder of the executable), never a bare name searched for elsewhere.
QString PadegLibraryPath();
// Uses another library file from the next call on (releases a loaded one).
void SetPadegLibraryPath(const QString &path);
// Releases the library if it is loaded.
void UnloadPadegLibrary();
