#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testlib {

// Answers the next modal dialog of type D once it is shown: `act` runs on it (and should
// close it). Polls briefly because the dialog opens inside the command under test.
template <typename D>
void whenModal(std::function<void(D *)> act, int attempts = 200)
{
    QTimer::singleShot(5, [act = std::move(act), attempts]() mutable {
        if (auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget())) {
            act(dialog);
            return;
        }
        if (attempts > 0)
            whenModal<D>(std::move(act), attempts - 1);
    });
}

} // namespace testlib
