#pragma once

#include <QApplication>
#include <functional>

namespace norvane::ui {

// A step run under the wait pointer that shows something modal (the report
// viewer, a message): the normal pointer while it shows, the wait pointer
// again after.
template <typename T>
std::function<void(T &)> conPunteroNormal(std::function<void(T &)> mostrar)
{
    return [mostrar = std::move(mostrar)](T &x) {
        QApplication::restoreOverrideCursor();
        if (mostrar)
            mostrar(x);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
}

} // namespace norvane::ui
