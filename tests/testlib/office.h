#pragma once

#include <QString>
#include <QStringList>

// Readers of office documents that do not share our code: python-docx, and LibreOffice's
// own conversion, run headless with a throw-away profile and always ended.
namespace testlib {

// The body of a .docx as python-docx reads it, a line per block: "P|text" for a paragraph,
// "R|cell|cell" for each table row ("\n" in a text is written "\\n").
QStringList readWithPythonDocx(const QString &path);

// Converts each file with a headless LibreOffice into `format` (such as "txt:Text" or
// "pdf") in `outDir`; returns soffice's output, or a null string when it failed.
QString convertWithLibreOffice(const QStringList &files, const QString &format, const QString &outDir);

// The main part of a .docx, read with Python's zipfile.
QByteArray documentXmlOf(const QString &path);

} // namespace testlib
