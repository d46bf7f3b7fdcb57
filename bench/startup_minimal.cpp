// The yardstick for bench_startup: a minimal Qt Widgets program that shows one window, Qt's
// "hello world" label, then writes the moment it was shown and first painted the same way the
// program does, and ends. With --bare the window is an empty widget, which never needs a font.

#include <QApplication>
#include <QEvent>
#include <QTextStream>
#include <QTimer>
#include <QLabel>
#include <QWidget>

#include <memory>

#include <chrono>

namespace {

class ShownProbe : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, this, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                QTextStream(stdout) << "shown " << qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) << '\n';
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool m_painted = false;
};

} // namespace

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
