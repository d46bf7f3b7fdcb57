#pragma once

#include <QString>
#include <exception>

// The one exception type of the program. Lower layers throw it with the text the user
// should read; the application's top-level handler shows that text in an error box.
class DolmiraError : public std::exception {
public:
    explicit DolmiraError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A document was written to `path`, but no application could show it. The command did its
// work, so the top-level handler tells this as information and offers the file's folder.
class DocumentNotShown : public DolmiraError {
public:
    DocumentNotShown(QString message, QString path) : DolmiraError(std::move(message)), m_path(std::move(path)) {}
    const QString &path() const noexcept { return m_path; }

private:
    QString m_path;
};

// Ends the current command without any message; the top-level handler swallows it.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};
