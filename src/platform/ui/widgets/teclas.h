#pragma once
// State of the lock keys (Caps Lock, Num Lock) where the platform tells it.
// Qt has no portable query for it; on X11 the keyboard indicators are read
// through the X library, loaded at run time so that the program neither
// links nor needs it elsewhere. Other platforms (Wayland, offscreen) give
// nullopt, and the status bar hides its key panels rather than show a
// constant.

#include <optional>

namespace ui {

struct EstadoTeclas {
    bool caps = false;
    bool num = false;
};

// The current state, or nullopt when this platform does not tell it.
std::optional<EstadoTeclas> estadoTeclas();

} // namespace ui
