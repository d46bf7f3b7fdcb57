#pragma once

#include <QApplication>

// The application object. Its event dispatch is the last line of defence: an error that a
// command lets through is shown in an error box, and the program goes on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
