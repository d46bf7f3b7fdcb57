// The yardstick for bench_startup: a minimal Qt Widgets program that shows one window, Qt's
// "hello world" label, then writes the moment it was shown and first painted the same way the
// program does, and ends. With --bare the window is an empty widget, which never needs a font.

#include "app/uStartupProbe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool bare = app.arguments().contains(QStringLiteral("--bare"));
    const std::unique_ptr<QWidget> window = bare ? std::make_unique<QWidget>() : std::make_unique<QLabel>(QStringLiteral("Hello world!"));
    window->resize(640, 480);
    ShownProbe probe;
    window->installEventFilter(&probe);
    window->show();
    return app.exec();
}
