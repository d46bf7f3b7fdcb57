#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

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

// Long work made visible: a busy cursor at once, and a progress bar in a window-modal dialog
// once the work has taken about a second. `report` is handed to the work as its progress;
// `label` is plain text (an action's iconText(), without its mnemonic).
class BusyWork {
public:
    BusyWork(QWidget *parent, const QString &label);
    ~BusyWork();
    BusyWork(const BusyWork &) = delete;
    BusyWork &operator=(const BusyWork &) = delete;

    std::function<void(int done, int total)> report();

private:
    BusyCursor m_cursor;
    QWidget *m_parent;
    QString m_label;
    std::unique_ptr<QProgressDialog> m_dialog;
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
