#pragma once

#include <QString>

#include <functional>

// Our own server for the automation class "Word.Application": Word's object model as the
// documents use it, over WordprocessingML. Showing the application writes the active
// document as a .docx into the user's documents folder, named by the title set in its
// built-in properties, and opens it with the desktop's default application.
namespace WordEngine {

// Registers the server under "Word.Application".
void Register();

// Where shown documents are written: by default the user's documents folder, subfolder
// "Dolmira" (never a temporary folder: the user edits and saves the document there).
void setOutputFolder(const QString &folder);
QString outputFolder();

// Opens a written document; false when nothing can. By default "xdg-open".
void setOpener(std::function<bool(const QString &path)> opener);
// Opens a document written to be shown with that opener; false when nothing could.
bool openShown(const QString &path);
// `name` made fit to be a file's name: no path separators or characters desktops refuse in a
// name (each becomes '_'), no line breaks or tabs (each becomes a space), no control or
// formatting characters, no leading dots, spaces run together, at most 200 bytes in UTF-8.
// Empty when nothing is left.
QString fileSafeStem(const QString &name);
// A new file name for a document to be shown, in outputFolder() (made when missing), that no
// file there has yet: "<name>.<suffix>", with " (2)", " (3)"… added when that file exists.
// `name` is made safe (fileSafeStem); when nothing of it is left, "Dolmira <date> <time>".
QString newShownPath(const QString &name, const QString &suffix);
// The path of "<name>.<suffix>" in `folder`, or of "<name> (2).<suffix>" and so on when that
// file exists: the first name no file there has. `name` is made safe (fileSafeStem).
QString freePath(const QString &folder, const QString &name, const QString &suffix);

} // namespace WordEngine
