#pragma once

#include <exception>
#include <type_traits>
#include <utility>

class QWidget;

// The one place that reports an error raised by a command: DolmiraError and other standard
// exceptions are shown in an error box with their text; SilentAbort is swallowed.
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
