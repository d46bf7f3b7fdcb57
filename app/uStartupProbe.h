#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTextStream>
#include <QTimer>

#include <chrono>
#include <cstring>

#include <link.h>

// For measuring the start-up: installed on a window, it writes the moment the window has been
// shown and first painted ("shown <nanoseconds of the monotonic clock>", the clock that other
// processes read too), then the shared libraries loaded by then ("loaded <file names>"), and
// ends the program. The program and the benchmark's minimal program
// both use it, so that both are measured the same way. Header-only: the minimal program links
// nothing of ours.
class ShownProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // The window's children are painted in the same pass: the report follows it.
            QTimer::singleShot(0, this, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                QTextStream out(stdout);
                out << "shown " << qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) << '\n';
                out << "loaded";
                dl_iterate_phdr(
                    [](dl_phdr_info *library, size_t, void *stream) {
                        if (const char *name = library->dlpi_name; name && *name) {
                            const char *slash = std::strrchr(name, '/');
                            *static_cast<QTextStream *>(stream) << ' ' << (slash ? slash + 1 : name);
                        }
                        return 0;
                    },
                    &out);
                out << '\n';
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool m_painted = false;
};
