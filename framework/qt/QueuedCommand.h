#pragma once

#include <QObject>

#include <utility>

namespace fw::qt {

// Connects a command of a context menu, a popup or a box to the signal that chooses it so that it
// runs once the event that chose it has been handled: the command may wait for the CMM, ask in a
// box or replace windows, and the menu that offered it deletes itself as it closes. A command whose
// context has gone by then is not run.
template <class Sender, class Signal, class Command>
QMetaObject::Connection ConnectQueued(Sender* sender, Signal signal, QObject* context, Command&& command) {
    return QObject::connect(sender, signal, context, std::forward<Command>(command), Qt::QueuedConnection);
}

} // namespace fw::qt
