#pragma once
#include <QObject>
#include <QtGlobal>
#include <memory>

// A window's control found by its name, as a person finds it on the screen: the windows keep
// their controls to themselves. Fails the test when the window has no such control.
template <class T> T *ui(const QObject *window, const char *name)
{
    T *found = window ? window->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!found)
        qFatal("No control %s in the window", name);
    return found;
}
template <class T, class W> T *ui(const std::unique_ptr<W> &window, const char *name)
{
    return ui<T>(window.get(), name);
}
