#pragma once

#include <QString>

#include <functional>

// Our own server for the automation class "Word.Application": Word's object model as the
// documents use it, over WordprocessingML. Showing the application writes the active
// document as a .docx into the user's documents folder and opens it with the desktop's
// default application.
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
// A new file name for a document to be shown, in outputFolder() (made when missing), that no
// file there has yet: "Dolmira <date> <time>.<suffix>".
QString newShownPath(const QString &suffix);

} // namespace WordEngine
