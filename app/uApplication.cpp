/*
 * Passes events on to Qt and turns an exception that escapes a handler into an error box,
 * reporting the event as unhandled.
 */
#include "app/uApplication.h"

#include "dialogs/uCommand.h"

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportException(activeWindow(), std::current_exception());
        return false;
    }
}
