// The application object: derives the title from the executable's name, sets
// the icon, puts the toolkit's own texts in Japanese, keeps the toolkit's
// settings off the disk, and shows any error
// that escapes an event handler in the error box, so that no exception ever
// crosses the event loop.
#pragma once

#include <exception>
#include <utility>

#include <QApplication>

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    // The derived title, also the application's name for the desktop.
    QString Title() const { return applicationName(); }

    // Shows the error in the error box: its text, "." appended where due.
    static void HandleException(std::exception_ptr error);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Calls handler(sender) on each emission of signal; an exception the handler
// lets escape is shown by the application object and goes no further.
template <class Sender, class Signal, class Receiver, class Handler>
void ConnectHandler(Sender* sender, Signal signal, Receiver* receiver, Handler handler) {
    QObject::connect(sender, signal, receiver, [sender, receiver, handler] {
        try {
            (receiver->*handler)(sender);
        } catch (...) {
            TApplication::HandleException(std::current_exception());
        }
    });
}
