/*
 * Reads the Caps Lock and Num Lock indicator state from X11 when Qt runs on xcb, resolving the X
 * library function at run time. Every other build or platform, and any failure along the way,
 * gives nullopt.
 */
#include "platform/ui/widgets/teclas.h"

#include <QGuiApplication>
#include <QLibrary>

#if __has_include(<QtGui/qguiapplication_platform.h>)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace ui {

std::optional<EstadoTeclas> estadoTeclas()
{
#if QT_CONFIG(xcb) && __has_include(<QtGui/qguiapplication_platform.h>)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return std::nullopt;
    // int XkbGetIndicatorState(Display*, unsigned int device, unsigned int* state)
    using Funcao = int (*)(void*, unsigned int, unsigned int*);
    // Resolved once per process from the X library with major version 6; a missing library or
    // symbol leaves it null for every later call.
    static const auto ler = reinterpret_cast<Funcao>(
        QLibrary::resolve(QStringLiteral("X11"), 6, "XkbGetIndicatorState"));
    if (!ler)
        return std::nullopt;
    constexpr unsigned int kTecladoPrincipal = 0x0100; // XkbUseCoreKbd
    unsigned int estado = 0;
    if (ler(x11->display(), kTecladoPrincipal, &estado) != 0) // Success is 0
        return std::nullopt;
    // Bit 0 of the indicator mask fills caps and bit 1 fills num.
    return EstadoTeclas{(estado & 0x1u) != 0, (estado & 0x2u) != 0};
#else
    return std::nullopt;
#endif
}

} // namespace ui
