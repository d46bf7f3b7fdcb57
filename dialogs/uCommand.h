#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QElapsedTimer;
class QProgressDialog;
class QWidget;

// The wait cursor for as long as it lives.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// Long work made visible: a busy cursor at once, and a progress bar with Cancel in a
// window-modal dialog once the work has taken about a second (at once after showNow()).
// `report` is handed to the work as its progress; between the work's steps it keeps the
// window painted and, when the user pressed Cancel, stops the work with SilentAbort, and
// past `limitMinutes` with DocumentStopped saying so. `label` is plain text (an action's
// iconText(), without its mnemonic). A single step of the office that never returns is not
// stopped by either: the office is then ended by the time limit of its connection.
class BusyWork {
public:
    BusyWork(QWidget *parent, const QString &label, int limitMinutes = DefaultLimitMinutes);
    ~BusyWork();
    BusyWork(const BusyWork &) = delete;
    BusyWork &operator=(const BusyWork &) = delete;

    // Shows the dialog now, before the first step: for work that starts with a long wait
    // (an office starting).
    void showNow();
    std::function<void(int done, int total)> report();

    // Long enough for 100,000 items through Writer.
    static constexpr int DefaultLimitMinutes = 10;

private:
    void makeDialog();

    BusyCursor m_cursor;
    QWidget *m_parent;
    QString m_label;
    int m_limitMinutes;
    std::unique_ptr<QProgressDialog> m_dialog;
    std::unique_ptr<QElapsedTimer> m_started;
};

// The one place that reports an error raised by a command: DolmiraError and other standard
// exceptions are shown in an error box with their text; DocumentNotShown as information that
// offers to open the document's folder; SilentAbort is swallowed.
void ReportException(QWidget *parent, std::exception_ptr error);

// Wraps a command handler so that what it throws is reported and the program goes on.
// Signal arguments the handler does not take (such as a button's `checked`) are dropped.
template <typename F>
auto Guarded(QWidget *parent, F handler)
{
    return [parent, handler = std::move(handler)](auto &&...args) {
        try {
            if constexpr (std::is_invocable_v<const F &, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (...) {
            ReportException(parent, std::current_exception());
        }
    };
}
