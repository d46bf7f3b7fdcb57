#pragma once

#include "app/frmMain.h"
#include "data/dmCon.h"
#include "testlib/stubprompts.h"

#include <QCoreApplication>
#include <QStringList>

namespace testlib {

// The main window with a data module of its own, as the program makes them.
struct MainWindow {
    explicit MainWindow(QStringList arguments = {}) : window(std::move(arguments)) { window.setDataModule(&dm); }
    // Shows the window and runs its first-showing step.
    void show()
    {
        window.show();
        QCoreApplication::processEvents();
    }
    bool calculationShown() const { return !window.pnlMain->isHidden(); }

    TMainFrm window;
    TconDm dm;
};

// A shown window with a calculation open in it, its file dialogs and questions answered by
// `prompts` (which records every message), the way a user meets a case.
struct ShownCalculation {
    explicit ShownCalculation(const QString &file)
    {
        main.show();
        main.window.OpenCalculation(file);
    }

    StubPrompts prompts;
    MainWindow main;
    TMainFrm &window = main.window;
    TconDm &dm = main.dm;
};

} // namespace testlib
