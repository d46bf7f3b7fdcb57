// A reference for bench_startup: a main window built like the program's first window (its
// size, a menu bar of six menus, the welcome in rich text, a status bar, the program's style
// that reads the menu bar's overflow icon only when it is drawn) by Qt alone, without the
// program's settings, texts and commands. It reports its first paint as the program does; its
// ratio to the minimal program is what the window's design costs by itself.

#include "app/uStartupProbe.h"
#include "dialogs/uIcons.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(new TDeferredIconStyle);
    QMainWindow window;
    for (const char *title : {"File", "Edit", "Property", "Documents", "Service", "?"}) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 1; i <= 4; ++i)
            menu->addAction(QStringLiteral("Command %1").arg(i));
    }
    auto *central = new QWidget(&window);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *welcome = new QLabel(central);
    welcome->setAlignment(Qt::AlignCenter);
    welcome->setTextFormat(Qt::RichText);
    welcome->setText(QStringLiteral("<p>No calculation is open.</p>"
                                    "<p><a href=\"create\">Create a calculation</a> &nbsp;(Ctrl+N)</p>"
                                    "<p><a href=\"open\">Open a calculation</a> &nbsp;(Ctrl+O)</p>"
                                    "<p><a href=\"sample\">Try a sample case</a></p>"));
    layout->addWidget(welcome, 1);
    window.setCentralWidget(central);
    window.statusBar()->addWidget(new QLabel(&window), 1);
    auto *notice = new QLabel(QStringLiteral("Read only"), &window);
    notice->setVisible(false);
    window.statusBar()->addPermanentWidget(notice);
    window.resize(768, 463 + window.menuBar()->sizeHint().height() + window.statusBar()->sizeHint().height());
    ShownProbe probe;
    window.installEventFilter(&probe);
    window.show();
    return app.exec();
}
