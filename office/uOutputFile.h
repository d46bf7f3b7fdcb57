#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

class DolmiraError;

// A file that appears under its name only when complete and safely on disk. The content goes
// to a hidden file beside the target, made for this file alone; commit() checks that every
// byte reached the disk, gives it the mode (and, where allowed, the owner) of the file it
// replaces, and renames it over the target. A target that is a symbolic link, a folder or a
// device is refused: nothing is ever written through a link or renamed over anything but a
// regular file in the named folder. Left without commit(), the hidden file is removed.
//
// Every failure throws DolmiraError "Cannot write «path»: <reason in plain words>".
class TOutputFile {
public:
    // Refuses a target that is not absent or a regular file, and makes the hidden file
    // (in a missing or read-only folder this fails, as writing the target itself would).
    explicit TOutputFile(const QString &path);
    ~TOutputFile();
    TOutputFile(const TOutputFile &) = delete;
    TOutputFile &operator=(const TOutputFile &) = delete;

    // Why a target cannot be written to at all (a symbolic link, a folder, another special
    // file), or an empty text when it is absent or a regular file (or cannot be looked at).
    static QString refusal(const QString &path);

    const QString &path() const { return m_path; }
    // The hidden file. It ends with the target's extension, for a program that chooses the
    // format by the name it is given.
    const QString &temporaryPath() const { return m_temporary; }

    void write(std::string_view data);
    // Hands the hidden file over to another program (an office that stores its document
    // there): our own handle is closed, and commit() reopens the file by its name. Left
    // without commit(), the office's own temporary files that appeared beside the target
    // since ("lu….tmp", which an office ended while it stores leaves behind) go too.
    void release();
    // Makes the content durable, then publishes it under the target's name. What another
    // program stored (after release()) is published only when it is a whole document of the
    // kind the extension names (see WholeDocument): a program that ran out of space may
    // leave half a file and still report success.
    void commit();

    // The error for a failure of the program that wrote the hidden file: the reason the
    // file system gives for it as far as it can be told, `detail` (that program's own text)
    // on a second line.
    DolmiraError failure(const QString &detail) const;

    // Whether the file open at `fd` is a whole document of the kind `suffix` names ("odt",
    // "doc", "pdf"; any other is taken as it is): for .odt a ZIP package whose central
    // directory and every entry lie inside the file, each entry inflating to its checksum,
    // with an OpenDocument text's mimetype and content; for .doc a compound file whose
    // header, allocation table and every sector in use lie inside the file; for .pdf a file
    // that begins with its header and ends with its trailer, the cross-reference inside it.
    static bool WholeDocument(int fd, const QString &suffix);

    // Whether the file system that holds `path` is full, or so nearly that a document may
    // not fit (less than a megabyte is free).
    static bool LowOnSpace(const QString &path);

    // Removes the hidden files of every output file still being written in this process, and
    // the lock file an office makes beside one it stores to: for a handler of the signals that
    // end the program, so that they do not stay behind (async-signal-safe).
    static void RemoveUnfinished() noexcept;

private:
    [[noreturn]] void fail(int error) const;
    void removeOfficeTemporaries() const;
    void closeHandle();

    QString m_path, m_temporary;
    int m_fd = -1;
    unsigned m_createdMode = 0;
    bool m_committed = false;
    int m_unfinished = -1; // its place among the unfinished files, or -1
    bool m_released = false;
    qint64 m_releasedAt = 0;       // seconds since the epoch
    QStringList m_officeTemporaries; // those there when it was released
};
